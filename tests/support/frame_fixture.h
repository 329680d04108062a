// A main window for panel tests: the program's end is recorded instead of ending the process,
// and messages are scripted.
#pragma once

#include "frame/mainform.h"
#include "support/scripted_messages.h"

#include <QCoreApplication>
#include <functional>
#include <memory>

class FrameFixture
{
public:
    FrameFixture();
    ~FrameFixture();

    MainForm &main() { return *m_main; }
    ScriptedMessages &messages() { return m_messages; }
    int programEnds() const { return m_ends; }

    // Runs the action once the next event loop (a modal panel's wait) is running.
    static void later(std::function<void()> action, int ms = 0);
    static void settle() { QCoreApplication::processEvents(); }

private:
    ScriptedMessages m_messages;
    std::unique_ptr<MainForm> m_main;
    int m_ends = 0;
};
