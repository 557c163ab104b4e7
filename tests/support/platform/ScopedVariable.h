#pragma once

#include <string>

// Keeps an environment variable's value and puts it back when it goes (unset
// if it was unset), so a test may point the variable elsewhere. The
// environment is not thread-safe: make, change and drop it while no other
// thread of the test reads the environment.
class ScopedVariable
{
public:
    // Keeps the value as it is, for the test to change.
    explicit ScopedVariable(const char* name);
    // Keeps the value and sets value instead; a null value unsets it.
    ScopedVariable(const char* name, const char* value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const std::string m_name;
    bool m_was_set;
    std::string m_old;
};
