#pragma once
// The application object: title, message processing, the end of the message loop and the
// standard error box through which every handler's escaping exception is reported.
#include <QObject>
#include <QString>

#include <exception>
#include <functional>

class TForm;

class TApplication : public QObject {
public:
    TApplication();
    ~TApplication() override;

    QString Title() const { return title_; }
    void SetTitle(const QString& title);

    // Handles every window message that is waiting, then returns. Handlers may run nested inside.
    void ProcessMessages();

    // Asks the message loop to end; the loop stops when control next comes back to it.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // Shows the main form and runs the message loop until Terminate() or the main form closes.
    int Run(TForm& mainForm);

    // The standard error box: caption = title, text = message followed by a full stop, error icon,
    // OK button.
    void ShowException(const std::exception& error);

    // Tests put a recorder in place of the modal box; an empty function restores the box.
    using ErrorBox = std::function<void(const QString& caption, const QString& text)>;
    void SetErrorBox(ErrorBox box);

    // Runs one event handler; an exception escaping it goes to ShowException and the program
    // keeps running.
    void Guard(const std::function<void()>& handler);

private:
    QString title_;
    bool terminated_ = false;
    ErrorBox errorBox_;
};

// The process-wide application object, created in main() (or by the test runner).
extern TApplication* Application;
