/*
 * Saves a variable on construction and restores it on destruction, keeping "unset" apart from any
 * value through m_was_set.
 */
#include "ScopedVariable.h"

#include <cstdlib>

ScopedVariable::ScopedVariable(const char* name) : m_name(name)
{
    const char* old = getenv(name);
    m_was_set = old != nullptr;
    if (old != nullptr)
        m_old = old;
}

// Delegating first saves the old value before it is overwritten.
ScopedVariable::ScopedVariable(const char* name, const char* value) : ScopedVariable(name)
{
    if (value != nullptr)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedVariable::~ScopedVariable()
{
    if (m_was_set)
        setenv(m_name.c_str(), m_old.c_str(), 1);
    else
        unsetenv(m_name.c_str());
}
