/*
 * Records each message shown and answers it: an OK-only message gets Ok without using the script,
 * and any other message takes the next queued answer, or its default when none is queued.
 */
#include "support/scripted_messages.h"

messages::Answer ScriptedMessages::show(const messages::Message &m)
{
    m_shown.append(m);
    if (m.buttons == messages::Buttons::Ok)
        return messages::Answer::Ok;
    // A question nobody scripted takes its default, as Enter would.
    if (m_answers.empty())
        return m.defaultAnswer;
    const messages::Answer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

QStringList ScriptedMessages::texts() const
{
    QStringList out;
    for (const auto &m : m_shown)
        out << m.text;
    return out;
}
