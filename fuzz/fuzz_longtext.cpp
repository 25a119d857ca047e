// Reads project and holidays files whose values run far past what either file keeps,
// through the loaders the window and the export use, and checks that every value comes
// back cut to its longest length and never in the middle of a character.
//
// An input byte 0x01 and the four bytes after it stand for those four bytes repeated
// 20,000 times (at most eight times an input), so that short inputs make lines of 80 KB
// and more, of one-, two-, three- and four-byte characters, wherever the fuzzer puts them.
#include "common/textcodec.h"
#include "project/album.h"
#include "render/holidays.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kRepeats = 20000;
constexpr int kMaxRuns = 8;

QByteArray expand(QByteArrayView input)
{
    QByteArray out;
    int runs = 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
        if (input[i] == '\x01' && i + 4 < input.size() && runs < kMaxRuns) {
            out += input.sliced(i + 1, 4).toByteArray().repeated(kRepeats);
            i += 4;
            ++runs;
        } else {
            out += input[i];
        }
    }
    return out;
}

// A value no longer than `maxLength` that does not end in half a surrogate pair.
void check(const QString &value, qsizetype maxLength)
{
    if (value.size() > maxLength || (!value.isEmpty() && value.back().isHighSurrogate()))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The loaders note every cut on standard error; here that is only noise.
    static const bool quiet = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        return true;
    }();
    Q_UNUSED(quiet);
    static const QLocale german(QLocale::German, QLocale::Germany);
    const QByteArray bytes =
        expand(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));

    TAlbum album;
    album.LoadFromBytes(bytes, german);
    check(album.Name, 255);
    check(album.IndexTitle, 255);
    check(album.FrameNameImages, 255);
    check(album.AdText, 64 * 1024);
    for (const QString &image : std::as_const(album.Images))
        check(image, 64 * 1024);
    for (const TCalElement &element : album.Elements)
        check(element.Name, 255);

    THolyArray table;
    ParseHolidays(bytes, german, table);
    for (const THoliday &holiday : std::as_const(table))
        check(holiday.Name, MaxHolidayNameLength);
    for (const QString &line : HolidayLines(bytes, QString()))
        check(line, MaxHolidayLineLength);
    return 0;
}
