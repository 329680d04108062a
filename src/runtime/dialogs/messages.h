// The one place through which every message box, Yes/No question and beep of the program passes.
// The application installs the Qt implementation; tests install a scripted one that answers in
// order and records what was shown. Procedure modules use this and never include widgets.
#pragma once

#include <QString>
#include <QStringList>

namespace messages {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Icon { None, Information, Warning, Critical, Question };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct Message
{
    QString text;
    QString title;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    Answer defaultAnswer = Answer::Ok;
};

class MessageService
{
public:
    virtual ~MessageService() = default;
    virtual Answer show(const Message &message) = 0;
    virtual void beep() = 0;
};

// The service in use; a Qt message box service unless another was installed.
MessageService &service();
// Installs a service (not owned); nullptr puts the Qt one back.
void install(MessageService *service);

// The application's title, used when a message gives none.
QString defaultTitle();
void setDefaultTitle(const QString &title);

Answer show(const QString &text, const QString &title = QString(), Buttons buttons = Buttons::Ok,
    Icon icon = Icon::None, Answer defaultAnswer = Answer::Ok);
inline void info(const QString &text, const QString &title = QString())
{
    show(text, title, Buttons::Ok, Icon::Information);
}
inline void warning(const QString &text, const QString &title = QString())
{
    show(text, title, Buttons::Ok, Icon::Warning);
}
inline void error(const QString &text, const QString &title = QString())
{
    show(text, title, Buttons::Ok, Icon::Critical);
}
// Yes/No with No as the default unless told otherwise.
inline bool askYesNo(
    const QString &text, const QString &title = QString(), Answer defaultAnswer = Answer::No)
{
    return show(text, title, Buttons::YesNo, Icon::Question, defaultAnswer) == Answer::Yes;
}
// "Opcion no disponible" when what was asked for is missing (an opener or link not set yet);
// gives back whether it was missing.
inline bool unavailable(bool missing = true)
{
    if (missing)
        show(QStringLiteral("Opcion no disponible"));
    return missing;
}
void beep();

} // namespace messages
