// The diagnostic's panels and status line are those of the " Diagnostic " page.
#include "app/window/form1.h"
#include "diag/diag_window.h"
#include "toolkit/application.h"

namespace {

// Keeps each text twice: as a plain string in diagnosticTexts and as the caption of its control,
// so the two must be set together.
class FormDiagnosticView : public DiagnosticView {
  public:
    explicit FormDiagnosticView(TForm1& form) : form_(form) {}

    void ShowPanel(DiagTest test, const QString& text) override {
        // The test's enum value is the index into both arrays; at() throws on a value outside
        // them.
        form_.diagnosticTexts.panels.at(static_cast<std::size_t>(test)) = text.toStdString();
        form_.diagnostic.results.at(static_cast<std::size_t>(test))->SetCaption(text);
    }
    void ShowStatus(const QString& text) override {
        form_.diagnosticTexts.status = text.toStdString();
        form_.diagnostic.status->SetCaption(text);
    }
    void ProcessMessages() override { Application->ProcessMessages(); }

  private:
    // Not owned: the form has to outlive the view.
    TForm1& form_;
};

}  // namespace

std::unique_ptr<DiagnosticView> MakeDiagnosticView(TForm1& form) {
    return std::make_unique<FormDiagnosticView>(form);
}
