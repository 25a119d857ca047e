#pragma once

#include <QByteArray>
#include <QIODevice>

#include <cstdio>

// A stream of the terminal (standard error) for messages that name outside texts (file
// names, event and rule names): their control characters reach it escaped, see
// EscapedForTerminal.
class TTerminalDevice : public QIODevice {
public:
    explicit TTerminalDevice(FILE *stream);
    ~TTerminalDevice() override;

    // Goes back to the start of the terminal's line, for a progress line that is written
    // again: the one control character the program sends itself, never from a text.
    void RestartLine();

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    FILE *m_stream;
    QByteArray m_pending; // a first byte of a two-byte character, written with the next
};
