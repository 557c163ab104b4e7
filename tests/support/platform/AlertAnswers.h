#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include <SupportDefs.h>

// Answers every alert shown while it lives, through the interface kit's test
// hook: with the answers queued, the first button when none is. Records what
// each alert asked. Alerts show only in a running application
// (run_in_application, ApplicationRunner). One at a time: it takes the hook
// over and leaves none. Any thread.
class AlertAnswers
{
public:
    struct Alert
    {
        std::string title;
        std::string text;
        std::vector<std::string> buttons;
    };

    AlertAnswers();
    ~AlertAnswers();
    AlertAnswers(const AlertAnswers&) = delete;
    AlertAnswers& operator=(const AlertAnswers&) = delete;

    // Every alert asked so far, in order.
    std::vector<Alert> Alerts();
    // Their texts, in order.
    std::vector<std::string> Texts();
    // The index of the button to press for the next alert not yet answered
    // (-1: the escape button).
    void AnswerNext(int32 answer);
    // Waits (within the tests' bound) until an alert with that text has been
    // asked.
    bool WaitFor(const std::string& text);

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Alert> m_alerts;
    std::vector<int32> m_answers;
};
