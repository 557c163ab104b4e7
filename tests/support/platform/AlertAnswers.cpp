/*
 * Installs a process-wide alert hook that records each alert and picks its button from a queue.
 * The hook, the test's calls and WaitFor meet in m_alerts and m_answers under m_lock.
 */
#include "AlertAnswers.h"

#include <TestInput.h>

#include "BoundedWait.h"

AlertAnswers::AlertAnswers()
{
    BTestInput::AnswerAlerts([this](const std::string& title, const std::string& text,
                                    const std::vector<std::string>& buttons) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_alerts.push_back({title, text, buttons});
        m_changed.notify_all();
        if (m_answers.empty())
            return int32(0);
        // Answers go first in, first out: after AnswerNext(1) and AnswerNext(0), the next alerts
        // get 1, 0, then the default 0.
        int32 answer = m_answers.front();
        m_answers.erase(m_answers.begin());
        return answer;
    });
}

AlertAnswers::~AlertAnswers()
{
    // The hook captures this, so it must not outlive the object.
    BTestInput::AnswerAlerts(nullptr);
}

std::vector<AlertAnswers::Alert> AlertAnswers::Alerts()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_alerts;
}

std::vector<std::string> AlertAnswers::Texts()
{
    std::vector<std::string> texts;
    // Alerts() takes m_lock itself and the mutex is not recursive, so it must not be held here.
    for (const Alert& alert : Alerts())
        texts.push_back(alert.text);
    return texts;
}

void AlertAnswers::AnswerNext(int32 answer)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_answers.push_back(answer);
}

bool AlertAnswers::WaitFor(const std::string& text)
{
    std::unique_lock<std::mutex> guard(m_lock);
    return wait_on(m_changed, guard, [&] {
        // Scans the whole record, so an alert asked before the call also satisfies the wait.
        for (const Alert& alert : m_alerts) {
            if (alert.text == text)
                return true;
        }
        return false;
    });
}
