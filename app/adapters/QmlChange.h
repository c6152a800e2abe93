#pragma once

// Assigns value to a field a page binds to; true when it changed, so that the caller
// tells the page.
template <typename T>
bool changeValue(T &field, const T &value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}
