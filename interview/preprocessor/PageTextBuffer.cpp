#include "interview/preprocessor/PageTextBuffer.h"

#include <cstring>

void PageTextBuffer::Attach(std::string* target)
{
    Release();
    m_target = target;
    m_length = 0;
    m_capacity = 0;
}

void PageTextBuffer::Reserve(size_t n)
{
    if (!m_target)
        return;
    if (n < m_length)
        n = m_length;
    m_target->resize(n);
    m_capacity = n;
    m_held = true;
}

void PageTextBuffer::Append(std::string_view text)
{
    if (text.empty() || !m_target)
        return;
    if (m_capacity < m_length + text.size())
        Reserve(m_length + text.size() + 256);
    std::memcpy(m_target->data() + m_length, text.data(), text.size());
    m_length += text.size();
}

void PageTextBuffer::AppendChar(char c)
{
    if (!m_target)
        return;
    if (m_capacity < m_length + 1)
        Reserve(m_length + 256);
    (*m_target)[m_length++] = c;
}

void PageTextBuffer::Release()
{
    if (m_target && m_held)
        m_target->resize(m_length);
    m_capacity = m_length;
    m_held = false;
}
