#pragma once
// A form: a top-level window holding named controls, with the classic window events.
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string_view>

class TForm : public QWidget {
  public:
    explicit TForm(const QString& name);

    QString Caption() const { return windowTitle(); }
    // Assistive tools read the caption without its padding blanks.
    void SetCaption(const QString& caption);

    // The window's style word, in its classic bits; the minimize and maximize box bits map to the
    // window's title-bar buttons.
    static constexpr std::uint32_t WS_MAXIMIZEBOX = 0x10000;
    static constexpr std::uint32_t WS_MINIMIZEBOX = 0x20000;
    static constexpr std::uint32_t WS_SYSMENU = 0x80000;
    static constexpr std::uint32_t WS_THICKFRAME = 0x40000;
    static constexpr std::uint32_t WS_CAPTION = 0xC00000;
    // A new form has the classic overlapped-window style (caption, system menu, sizeable frame,
    // both boxes). Without the caption bits the window has no frame at all.
    std::uint32_t StyleWord() const { return style_; }
    void SetStyleWord(std::uint32_t style);

    // The control of that name and kind; throws std::logic_error when there is none.
    template <class T>
    T* Find(std::string_view name) const {
        auto* control = findChild<T*>(QString::fromUtf8(name.data(), qsizetype(name.size())));
        if (!control) throw std::logic_error("no control named " + std::string(name));
        return control;
    }

    // Window events, each run through the application's guard.
    std::function<void()> OnShow;      // before the window is first shown
    std::function<void()> OnActivate;  // each time it becomes the active window

    // Raises OnActivate as the window system does on activation (report mode and tests).
    void Activate();

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void ApplyStyleWord();

    std::uint32_t style_ =
        WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    bool shownOnce_ = false;
};
