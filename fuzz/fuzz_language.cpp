// Reads arbitrary bytes as a language file and looks texts up in it.
#include "i18n/babylon.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    TBabylon babylon(bytes, QStringLiteral("fuzz.lng"));
    babylon.SetLanguage(1);
    babylon.Translate(QStringLiteral("SaveCaption"), QStringLiteral("Speichern?"));
    babylon.TranslateEntry(QStringLiteral("MainForm"), QStringLiteral("AcCalNew_Text"),
                           QStringLiteral("Neu..."));
    babylon.FindEntry(QStringLiteral("[Babylon]Info_X"));
    return 0;
}
