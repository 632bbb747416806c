#pragma once
// The application object: title, message processing, the end of the message loop and the
// standard error box through which every handler's escaping exception is reported.
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <utility>

class QEventLoop;
class TForm;

class TApplication : public QObject {
  public:
    // Needs the QApplication to exist already. The newest TApplication is the process-wide one;
    // destroying it puts back the one it replaced (tests build short-lived ones).
    TApplication();
    ~TApplication() override;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    QString Title() const { return title_; }
    void SetTitle(const QString& title);

    // Handles every window message that is waiting, then returns. Handlers may run nested inside.
    void ProcessMessages();

    // Asks the message loop to end; the loop stops when control next comes back to it.
    void Terminate();

    // What a handler's ProcessMessages does once the loop has been asked to end: the program puts
    // an immediate end here, so that a close request stops a long action at its next
    // message-processing point. Without one the handler runs on.
    void SetEndInsideHandler(std::function<void()> end) { endInsideHandler_ = std::move(end); }
    bool Terminated() const { return terminated_; }

    // Shows the main form and runs the message loop until Terminate() or the main form closes.
    int Run(TForm& mainForm);
    TForm* MainForm() const { return mainForm_; }
    void SetMainForm(TForm* form) { mainForm_ = form; }

    // The standard error box: caption = title, text = message followed by a full stop, error icon,
    // OK button.
    void ShowException(const std::exception& error);

    // Tests put a recorder in place of the modal box; an empty function restores the box.
    using ErrorBox = std::function<void(const QString& caption, const QString& text)>;
    void SetErrorBox(ErrorBox box);

    // Runs one event handler; an exception escaping it goes to ShowException and the program
    // keeps running.
    void Guard(const std::function<void()>& handler);

    // Callable from any thread: hands fn to the user-interface thread without waiting. Calls run
    // there through Guard, in the order handed over, at the latest in the next ProcessMessages.
    // Dropped once no application object is left.
    static void Post(std::function<void()> fn);

  protected:
    bool event(QEvent* event) override;

  private:
    void RunPosted();

    QString title_;
    bool terminated_ = false;
    ErrorBox errorBox_;
    std::function<void()> endInsideHandler_;
    TForm* mainForm_ = nullptr;
    QEventLoop* loop_ = nullptr;
    TApplication* previous_ = nullptr;
};

// The process-wide application object, created in main() (or by the test runner).
extern TApplication* Application;
