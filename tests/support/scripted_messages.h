// A message service for tests: answers questions from a script, in order, and records every
// message and beep, so a test can assert the exact texts in their order.
#pragma once

#include "runtime/dialogs/messages.h"

#include <QList>
#include <deque>

class ScriptedMessages : public messages::MessageService
{
public:
    ScriptedMessages() { messages::install(this); }
    ~ScriptedMessages() override { messages::install(nullptr); }

    // Queues answers for the next questions; a message with only an OK button takes no answer.
    ScriptedMessages &answer(messages::Answer a)
    {
        m_answers.push_back(a);
        return *this;
    }

    messages::Answer show(const messages::Message &m) override;
    void beep() override { ++m_beeps; }

    const QList<messages::Message> &shown() const { return m_shown; }
    QStringList texts() const;
    int beeps() const { return m_beeps; }
    int pendingAnswers() const { return int(m_answers.size()); }
    void clear()
    {
        m_shown.clear();
        m_beeps = 0;
    }

private:
    QList<messages::Message> m_shown;
    std::deque<messages::Answer> m_answers;
    int m_beeps = 0;
};
