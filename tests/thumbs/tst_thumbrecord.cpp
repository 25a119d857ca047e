/*
 * Checks how thumbnail records are written and read back, including older versions, cut-off
 * records, overlong texts and broken image blocks. The bytes come from WriteThumbRecord or, where
 * a version or a damage has to be set by hand, from writeCommon and imageBlock, which put them
 * down field by field. They then go to ReadThumbRecord, which also decodes the image, or to
 * ReadThumbRecordInfo, which leaves it out. Fields carry no names, so writer and reader must agree
 * on their order.
 */
#include "support/picturefactory.h"
#include "thumbs/thumbrecord.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The fields every version has, up to and including the image block.
void writeCommon(TRecordWriter &w, qint32 version, bool withNoPicture, const QByteArray &block)
{
    // The version goes first because it decides which of the later fields are present.
    w.WriteInt(version);
    w.WriteString(u"Strand.jpg"_s);
    w.WriteInt(4711);
    w.WriteDouble(45000.5);
    w.WriteByte(fkPicture);
    w.WriteString(u"C:\\Bilder\\"_s);
    w.WriteString(u"Am Strand"_s);
    w.WriteInt(4000);
    w.WriteInt(3000);
    // A 0 says that the record does have a picture. Without this byte the block length follows the
    // height directly, as in version 100.
    if (withNoPicture)
        w.WriteByte(0);
    // The length in front lets a reader step over the block without decoding it and go on behind
    // it even if the content is broken.
    w.WriteInt(qint32(block.size()));
    w.WriteBuffer(block);
}

// Builds the block of a real picture: four letters, two integers and the JPEG data, whose length
// is the second integer. writeCommon puts the length of the whole block in front, so two lengths
// are nested.
QByteArray imageBlock(const QImage &image)
{
    const QByteArray jpeg = EncodeThumbnail(image);
    TRecordWriter w;
    w.WriteBuffer("JFIF");
    w.WriteInt(0);
    w.WriteInt(qint32(jpeg.size()));
    w.WriteBuffer(jpeg);
    return w.bytes();
}

} // namespace

class TestThumbRecord : public QObject {
    Q_OBJECT

private slots:
    void roundTripOfEveryField()
    {
        TThumb thumb;
        thumb.FileName = u"Grüße.jpg"_s;
        thumb.FileSize = 123456;
        thumb.FileDate = 45123.75;
        thumb.Kind = fkPicture;
        thumb.Origin = u"/home/user/Bilder/"_s;
        thumb.Title = u"Titel"_s;
        thumb.Width = 4000;
        thumb.Height = 3000;
        thumb.Image = PictureFactory::gradient(80, 60);
        thumb.Description = QStringList{u"eins"_s, u"zwei"_s};
        thumb.DateText = u"14.07.2005  18:30:05"_s;
        thumb.Country = u"Deutschland"_s;
        thumb.Notice = u"Kamerawerk KW-1"_s;
        thumb.Order = 7;
        thumb.Comment = u"Kommentar"_s;
        thumb.Category = u"Familie,Urlaub"_s;
        TRecordWriter w;
        WriteThumbRecord(w, thumb);

        TThumb info;
        TRecordReader infoReader(w.bytes());
        QVERIFY(ReadThumbRecordInfo(infoReader, info));
        QVERIFY(info.Image.isNull());
        // Nothing is left over, so the info reader has skipped the image block and still read the
        // fields behind it.
        QCOMPARE(infoReader.remaining(), 0);

        TThumb full;
        TRecordReader fullReader(w.bytes());
        QVERIFY(ReadThumbRecord(fullReader, full));
        for (const TThumb *read : {&info, &full}) {
            QCOMPARE(read->FileName, thumb.FileName);
            QCOMPARE(read->FileSize, thumb.FileSize);
            QCOMPARE(read->FileDate, thumb.FileDate);
            QCOMPARE(read->Kind, thumb.Kind);
            QCOMPARE(read->Origin, thumb.Origin);
            QCOMPARE(read->Title, thumb.Title);
            QCOMPARE(read->Width, 4000);
            QCOMPARE(read->Height, 3000);
            QCOMPARE(read->Description, thumb.Description);
            QCOMPARE(read->DateText, thumb.DateText);
            QCOMPARE(read->Country, thumb.Country);
            QCOMPARE(read->Notice, thumb.Notice);
            QCOMPARE(read->Order, 7);
            QCOMPARE(read->Comment, thumb.Comment);
            QCOMPARE(read->Category, thumb.Category);
        }
        QCOMPARE(full.Image.size(), QSize(80, 60));
        // Quality 80 keeps the colours close.
        const QColor original = thumb.Image.pixelColor(40, 30);
        const QColor decoded = full.Image.pixelColor(40, 30);
        // JPEG is lossy, so at the centre of the image red and green may each be off by up to 15
        // of 255 steps.
        QVERIFY(qAbs(original.red() - decoded.red()) < 16);
        QVERIFY(qAbs(original.green() - decoded.green()) < 16);
    }

    void noPictureRecordHasEmptyImageBlock()
    {
        TThumb thumb;
        thumb.FileName = u"song.mp3"_s;
        thumb.Kind = fkSound;
        // This flag decides, not the image: the 32 x 32 picture set below must still give an empty
        // block.
        thumb.NoPicture = true;
        thumb.Image = PictureFactory::gradient(32, 32); // an icon is never stored
        thumb.Description = QStringList{u"Lied"_s};
        thumb.Order = 3;
        thumb.Comment = u"c"_s;
        thumb.Category = u"Musik"_s;
        TRecordWriter w;
        WriteThumbRecord(w, thumb);
        TRecordReader probe(w.bytes());
        // Steps over the ten fields in front of the block length: 0 version, 1 name, 2 size, 3
        // date, 4 kind, 5 origin, 6 title, 7 width, 8 height, 9 NoPicture. A wrong type at one
        // position would shift everything behind it.
        for (int i = 0; i < 10; ++i) {
            if (i == 3)
                probe.ReadDouble();
            else if (i == 1 || i == 5 || i == 6)
                probe.ReadString();
            else if (i == 4 || i == 9)
                probe.ReadByte();
            else
                probe.ReadInt();
        }
        QCOMPARE(probe.ReadInt(), 0);

        TThumb read;
        TRecordReader reader(w.bytes());
        QVERIFY(ReadThumbRecord(reader, read));
        QVERIFY(read.NoPicture);
        QVERIFY(read.Image.isNull());
        QCOMPARE(read.Description, QStringList({u"Lied"_s}));
        QCOMPARE(read.Order, 3);
        QCOMPARE(read.Comment, u"c"_s);
        QCOMPARE(read.Category, u"Musik"_s);
    }

    // Version 100 has no NoPicture byte; 101 ends after the image block.
    void olderVersions_data()
    {
        QTest::addColumn<qint32>("version");
        QTest::newRow("100") << 100;
        QTest::newRow("101") << 101;
        QTest::newRow("103") << 103;
    }
    void olderVersions()
    {
        QFETCH(qint32, version);
        TRecordWriter w;
        writeCommon(w, version, version > 100, imageBlock(PictureFactory::gradient(80, 40)));
        // A null pointer stores "no description", which must come back as an unset Description and
        // not as an empty list.
        if (version > 101)
            w.WriteStrings(nullptr);
        // Date text, country and notice, in this order. Only the 103 row gets here.
        if (version > 102) {
            w.WriteString(u"01.01.2000"_s);
            w.WriteString(u"Land"_s);
            w.WriteString(u"Notiz"_s);
        }
        TThumb read;
        TRecordReader reader(w.bytes());
        QVERIFY(ReadThumbRecord(reader, read));
        QCOMPARE(read.Title, u"Am Strand"_s);
        QVERIFY(!read.NoPicture);
        QCOMPARE(read.Image.size(), QSize(80, 40));
        QVERIFY(!read.Description);
        // None of these versions stores an order, so -1 stands for "not given".
        QCOMPARE(read.Order, -1);
        QVERIFY(read.Comment.isEmpty());
        QVERIFY(read.Category.isEmpty());
        QCOMPARE(read.Country, version > 102 ? u"Land"_s : QString());
    }

    void truncatedRecordKeepsWhatWasRead()
    {
        TThumb thumb;
        thumb.FileName = u"a.jpg"_s;
        thumb.Title = u"Titel"_s;
        TRecordWriter w;
        WriteThumbRecord(w, thumb);
        // Forty bytes reach past the file name but not to the end of the record.
        const QByteArray cut = w.bytes().left(40);
        TThumb read;
        TRecordReader reader(cut);
        // The reader fills the thumb as it goes, so false does not mean that the thumb is
        // untouched.
        QVERIFY(!ReadThumbRecordInfo(reader, read));
        QCOMPARE(read.FileName, u"a.jpg"_s);
    }

    // A crafted record with a megabyte of title and a quarter of a million description
    // lines reads as a short title and 64 KB of description, with every later field.
    void hugeTextsAreCut()
    {
        TThumb thumb;
        thumb.FileName = u"a.jpg"_s;
        thumb.Title = QString(1 << 20, u'\u00e4'); // two bytes each in UTF-8
        thumb.Description = QStringList(250'000, u"Zeile"_s);
        thumb.Category = u"Urlaub"_s;
        TRecordWriter w;
        WriteThumbRecord(w, thumb);
        TThumb read;
        TRecordReader reader(w.bytes());
        QVERIFY(ReadThumbRecordInfo(reader, read));
        // The limit counts characters, not bytes: 255 of them here take 510 bytes in UTF-8.
        QCOMPARE(read.Title, QString(255, u'\u00e4'));
        QVERIFY(read.Description);
        // A line takes 6 characters with its line break. 65536 / 6 gives 10922 whole lines, or
        // 65532 characters, and the 4 left over hold the start of one more line, hence the + 1.
        QCOMPARE(read.Description->size(), 64 * 1024 / 6 + 1);
        QVERIFY(read.Description->join(u'\n').size() <= 64 * 1024);
        // Comes out right only if the reader skips the cut part of the texts before it goes on.
        QCOMPARE(read.Category, u"Urlaub"_s);
    }

    // A damaged image block decodes to no image but the record reads on.
    void damagedImageBlock()
    {
        TRecordWriter w;
        // The zero bytes stand where imageBlock has its two integers. The outer length, 4 + 8 + 7
        // = 19, is still right, so the reader can find the description behind the block.
        writeCommon(w, 106, true, QByteArray("JFIF") + QByteArray(8, '\0') + "garbage");
        w.WriteStrings(nullptr);
        for (int i = 0; i < 3; ++i)
            w.WriteString(QString());
        w.WriteInt(2);
        w.WriteString(QString());
        w.WriteString(u"Kategorie"_s);
        TThumb read;
        TRecordReader reader(w.bytes());
        QVERIFY(ReadThumbRecord(reader, read));
        QVERIFY(read.Image.isNull());
        QCOMPARE(read.Category, u"Kategorie"_s);
    }
};

// QImage works without a GUI application, so these tests need no display.
QTEST_GUILESS_MAIN(TestThumbRecord)
#include "tst_thumbrecord.moc"
