#pragma once
// Message boxes: every box of the program goes through showMessage(). Tests install a
// MessageBoxInterceptor, which answers instead of the user and records what would have been
// shown, so that no test ever waits on a real box.
#include <QList>
#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

enum class MsgIcon { None, Error, Warning, Information, Question };

struct ShownMessage {
    QString caption;
    QString text;
    MsgIcon icon = MsgIcon::None;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton; // the one Enter presses
};

// Shows a modal box over parent (the active window when null) and returns the button pressed.
// A box without buttons gets OK. defaultButton: the button Enter presses (NoButton: the first).
QMessageBox::StandardButton showMessage(QWidget* parent, const QString& caption, const QString& text,
                                        MsgIcon icon,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// While one exists, showMessage() shows nothing: it records the box and returns the answer.
// Interceptors nest; the newest one answers.
class MessageBoxInterceptor {
public:
    // answer: the button returned for every box; NoButton returns the box's default button, as
    // Enter would (the first, OK, Yes ... in the box's order, unless the box names another).
    explicit MessageBoxInterceptor(QMessageBox::StandardButton answer = QMessageBox::NoButton);
    ~MessageBoxInterceptor();
    MessageBoxInterceptor(const MessageBoxInterceptor&) = delete;
    MessageBoxInterceptor& operator=(const MessageBoxInterceptor&) = delete;

    void setAnswer(QMessageBox::StandardButton answer) { m_answer = answer; }
    // Runs while each box is "shown", to look at what the program holds at that moment.
    void setWhileShown(std::function<void()> check) { m_whileShown = std::move(check); }
    // Every box shown since the interceptor was made, oldest first.
    const QList<ShownMessage>& shown() const { return m_shown; }
    void clear() { m_shown.clear(); }

private:
    friend QMessageBox::StandardButton showMessage(QWidget*, const QString&, const QString&, MsgIcon,
                                                   QMessageBox::StandardButtons, QMessageBox::StandardButton);
    QMessageBox::StandardButton answer(const ShownMessage& m);

    QMessageBox::StandardButton m_answer;
    std::function<void()> m_whileShown;
    QList<ShownMessage> m_shown;
    MessageBoxInterceptor* m_outer;
};
