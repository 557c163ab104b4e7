/*
 * Captures pixel alerts for tests by installing a handler on construction and restoring the
 * previous one on destruction. Titles and texts go into static lists shared by all recorders and
 * guarded by one mutex. The lists outlive a recorder, so a test calls Clear before it counts.
 */
#pragma once

// Recorders shared by the drawer tests.

#include <mutex>
#include <string>
#include <vector>

#include "pixels/PixelAlerts.h"

// Collects the alerts shown while it lives.
class AlertRecorder
{
public:
    AlertRecorder() { m_previous = set_pixel_alert_handler(record); }
    // Recorders that overlap must end in reverse order, or a stale handler is put back.
    ~AlertRecorder() { set_pixel_alert_handler(m_previous); }

    static std::vector<std::string> Texts()
    {
        std::lock_guard<std::mutex> guard(lock());
        // Returns a copy made under the lock.
        return texts();
    }
    static std::vector<std::string> Titles()
    {
        std::lock_guard<std::mutex> guard(lock());
        return titles();
    }

private:
    static void record(const char* title, const char* text, const char*)
    {
        std::lock_guard<std::mutex> guard(lock());
        // Both lists grow together, so one index fits both.
        titles().push_back(title);
        texts().push_back(text);
    }
    static std::mutex& lock()
    {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<std::string>& texts()
    {
        static std::vector<std::string> list;
        return list;
    }
    static std::vector<std::string>& titles()
    {
        static std::vector<std::string> list;
        return list;
    }

public:
    static void Clear()
    {
        std::lock_guard<std::mutex> guard(lock());
        texts().clear();
        titles().clear();
    }

private:
    pixel_alert_handler m_previous;
};
