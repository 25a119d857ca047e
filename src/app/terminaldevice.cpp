/*
 * Escapes what is written and passes it to a C stream at once, holding back only a character's
 * first byte until its second arrives.
 */
#include "app/terminaldevice.h"

#include "common/textsafety.h"

TTerminalDevice::TTerminalDevice(FILE *stream) : m_stream(stream)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

TTerminalDevice::~TTerminalDevice()
{
    if (!m_pending.isEmpty())
        std::fwrite(m_pending.constData(), 1, size_t(m_pending.size()), m_stream);
    std::fflush(m_stream);
}

void TTerminalDevice::RestartLine()
{
    std::fputc('\r', m_stream);
    std::fflush(m_stream);
}

qint64 TTerminalDevice::writeData(const char *data, qint64 size)
{
    // When one write ends in C2 and the next begins with 9B, C2 waits and both are escaped
    // together as U+009B.
    QByteArray bytes = m_pending + QByteArray(data, size);
    m_pending.clear();
    // A character cut between two writes is escaped as a whole.
    if (!bytes.isEmpty() && uchar(bytes.back()) == 0xC2)
        m_pending = bytes.sliced(bytes.size() - 1);
    if (!m_pending.isEmpty())
        bytes.chop(1);
    const QByteArray escaped = EscapedForTerminal(bytes);
    std::fwrite(escaped.constData(), 1, size_t(escaped.size()), m_stream);
    std::fflush(m_stream);
    // The byte held back counts as written, or the caller would see a short write.
    return size;
}
