// Stands in for a program that stopped while it wrote a thumbnail library: takes the
// library's write lock, says "locked" on standard output and keeps the lock until its
// standard input closes.
//
// Usage: kvp-lockholder LIBRARY
#include "platform/filelock.h"
#include "thumbs/filesystem.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QFile library(app.arguments().value(1));
    if (!library.open(QIODevice::ReadWrite) ||
        !TryLockFileByte(library, TFileSystem::WriteLockByte, TLockKind::Exclusive))
        return 1;
    std::fputs("locked\n", stdout);
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF) {
    }
    return 0;
}
