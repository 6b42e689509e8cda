/*
 * Checks the byte helpers the record codecs share. These cover packed BCD writing and reading,
 * plain integers written most significant byte first by ReverseCopy and read by ReverseRead, and
 * the record header. They also cover the bounds-checked RecordReader and PutTextBytes, which fills
 * a fixed text slot. Writers throw CodecError when a value or field does not fit, and readers
 * return std::nullopt on bad digits or out-of-range fields. cleanup resets the ANSI code page
 * because the text tests switch to GBK.
 */
#include "platform/text/Ansi.h"
#include "records/KvbRecords.h"
#include "records/PackedBcd.h"
#include "support/CodecTestDb.h"
#include "support/DataRows.h"

#include <QtTest>

using namespace quorvane;
using namespace quorvane::records;
using quorvane::test::hex;

struct EncodeRow {
    const char* name;
    qint64 value;
    // Width is in bytes and defaults to 4, the size of a record key.
    int width = 4;
    QByteArray bytes;
};

struct RefusesWhatDoesNotFitRow {
    const char* name;
    qint64 value;
    int width = 4;
};

struct ReverseCopyAndReadRow {
    const char* name;
    quint32 value;
    int n = 2;
    QByteArray bytes;
};

class TestPackedBcd : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { text::setAnsiCodePage(QStringLiteral("windows-1252")); }

    // Each byte holds two decimal digits, so width n holds 2n digits. That makes 99999999 the
    // largest value in 4 bytes and 9999 the largest in 2. 257 is written as the digits 0257, not
    // as binary 0x0101.
    void encode_data()
    {
        test::addDataRows<EncodeRow>({
            {.name = "9 in 4", .value = qint64(9), .bytes = hex("00000009")},
            {.name = "257 in 4, not 00 00 01 01", .value = qint64(257), .bytes = hex("00000257")},
            {.name = "1234 in 2", .value = qint64(1234), .width = 2, .bytes = hex("1234")},
            {.name = "7 in 1", .value = qint64(7), .width = 1, .bytes = hex("07")},
            {.name = "12,345,678 in 4", .value = qint64(12345678), .bytes = hex("12345678")},
            {.name = "0 in 4", .value = qint64(0), .bytes = hex("00000000")},
            {.name = "largest in 4", .value = qint64(99999999), .bytes = hex("99999999")},
            {.name = "largest in 2", .value = qint64(9999), .width = 2, .bytes = hex("9999")},
        });
    }
    void encode()
    {
        QFETCH(EncodeRow, row);
        QCOMPARE(PackedBcd(row.value, row.width), row.bytes);
        // The same bytes must read back as the value, so writing and reading agree on digit order.
        QCOMPARE(ReadPackedBcd(row.bytes, 0, row.width), std::optional<quint32>(quint32(row.value)));
    }

    // A value is refused when it is negative or has more than 2n digits for width n.
    void refusesWhatDoesNotFit_data()
    {
        test::addDataRows<RefusesWhatDoesNotFitRow>({
            {.name = "negative", .value = qint64(-1)},
            {.name = "nine digits in 4", .value = qint64(100000000)},
            {.name = "five digits in 2", .value = qint64(10000), .width = 2},
            {.name = "three digits in 1", .value = qint64(100), .width = 1},
        });
    }
    void refusesWhatDoesNotFit()
    {
        QFETCH(RefusesWhatDoesNotFitRow, row);
        // The buffer is filled with 'x', so the comparison afterwards catches any byte written
        // before the refusal.
        QByteArray buffer(8, 'x');
        QVERIFY_THROWS_EXCEPTION(CodecError, PackedBcd(buffer, 0, row.value, row.width));
        QCOMPARE(buffer, QByteArray(8, 'x'));
    }

    void fieldOutsideTheBufferIsRefused()
    {
        QByteArray buffer(4, '\0');
        // Offset 2 plus width 4 ends at 6 in a 4-byte buffer, and offset 3 plus 2 ends at 5, so
        // both writes are refused.
        QVERIFY_THROWS_EXCEPTION(CodecError, PackedBcd(buffer, 2, 5, 4));
        QVERIFY_THROWS_EXCEPTION(CodecError, ReverseCopy(buffer, 3, 0x1234, 2));
    }

    void decodeRefusesBadBytes()
    {
        // Each byte is read as two decimal digits. 3A and F0 hold a nibble above 9. 000002 is
        // three bytes where four are asked for. Offset 1 with width 4 runs past the end.
        QCOMPARE(ReadPackedBcd(hex("45"), 0, 1), std::optional<quint32>(45));
        QCOMPARE(ReadPackedBcd(hex("3A"), 0, 1), std::nullopt);
        QCOMPARE(ReadPackedBcd(hex("F0000000"), 0, 4), std::nullopt);
        QCOMPARE(ReadPackedBcd(hex("000002"), 0, 4), std::nullopt);
        QCOMPARE(ReadPackedBcd(hex("00000257"), 1, 4), std::nullopt);
    }

    // Unlike packed BCD these are binary, most significant byte first: 300 is 0x012C and 1000 is
    // 0x03E8. A single byte is copied as it is.
    void reverseCopyAndRead_data()
    {
        test::addDataRows<ReverseCopyAndReadRow>({
            {.name = "one byte unchanged", .value = quint32(0xA7), .n = 1, .bytes = hex("A7")},
            {.name = "0x1234 in 2", .value = quint32(0x1234), .bytes = hex("1234")},
            {.name = "length 32", .value = quint32(32), .bytes = hex("0020")},
            {.name = "length 300", .value = quint32(300), .bytes = hex("012C")},
            {.name = "length 1000", .value = quint32(1000), .bytes = hex("03E8")},
            {.name = "0x257 in 4", .value = quint32(0x257), .n = 4, .bytes = hex("00000257")},
        });
    }
    void reverseCopyAndRead()
    {
        QFETCH(ReverseCopyAndReadRow, row);
        QByteArray buffer(row.n, '\0');
        ReverseCopy(buffer, 0, row.value, row.n);
        QCOMPARE(buffer, row.bytes);
        QCOMPARE(ReverseRead(row.bytes, 0, row.n), std::optional<quint32>(row.value));
    }

    void reverseReadStaysInside()
    {
        // Offset 1 with two bytes runs past a 2-byte buffer. Five bytes are refused even though
        // present, since a quint32 holds only four.
        QCOMPARE(ReverseRead(hex("012C"), 1, 2), std::nullopt);
        QCOMPARE(ReverseRead(hex("0102030405"), 0, 5), std::nullopt);
    }

    void header()
    {
        // The header is a 4-byte packed key followed by a 2-byte binary length: 0022 gives 34.
        // Bytes after the first six are allowed.
        const auto h = KvbRecordHeader::read(hex("00000257 0022 01"));
        QVERIFY(h);
        QCOMPARE(h->key, std::optional<quint32>(257));
        QCOMPARE(h->length, quint16(34));
        const auto odd = KvbRecordHeader::read(hex("000000FF 000E"));
        QVERIFY(odd);
        // An FF key byte is no packed decimal. The header is still returned with its length, but
        // with no key.
        QVERIFY(!odd->key);
        QCOMPARE(odd->length, quint16(14));
        // Five bytes are too few for a header.
        QVERIFY(!KvbRecordHeader::read(hex("0000000100")));
    }

    void readerNeverReadsPastTheEnd()
    {
        const QByteArray data = hex("12 34 56");
        RecordReader r(data);
        // bcd(2) consumes 12 34 as 1234 and moves the position on by two bytes.
        QCOMPARE(r.bcd(2), quint32(1234));
        QVERIFY_THROWS_EXCEPTION(CodecError, r.bcd(2));
        // Reading 0x56 after the refused bcd(2) shows that a failed read does not move the
        // position.
        QCOMPARE(r.byte(), quint8(0x56));
        QVERIFY_THROWS_EXCEPTION(CodecError, r.byte());
        QVERIFY_THROWS_EXCEPTION(CodecError, r.bytes(1));
    }

    void putTextBytes()
    {
        QByteArray buffer(20, 'x');
        // The last argument is the last index written, so offsets 2 through 17 form a 16-byte
        // slot. Five letters leave 11 zeros, and 19 letters are cut to the first 16.
        PutTextBytes(buffer, QStringLiteral("ABCDE"), 2, 17);
        QCOMPARE(buffer, QByteArray("xxABCDE") + QByteArray(11, '\0') + "xx");
        PutTextBytes(buffer, QStringLiteral("ABCDEFGHIJKLMNOPQRS"), 2, 17);
        QCOMPARE(buffer, QByteArray("xxABCDEFGHIJKLMNOPxx"));
        // A null string fills the whole slot with zeros.
        PutTextBytes(buffer, QString(), 2, 17);
        QCOMPARE(buffer, QByteArray("xx") + QByteArray(16, '\0') + "xx");
        // In windows-1252, é is the single byte E9.
        PutTextBytes(buffer, QStringLiteral("Caf\u00e9"), 0, 3);
        QCOMPARE(buffer.left(4), QByteArray("Caf\xe9"));
    }

    void putTextBytesKeepsDoubleByteCharactersWhole()
    {
        text::setAnsiCodePage(QStringLiteral("GBK"));
        QByteArray buffer(16, 'x');
        // 15 ASCII letters and one Chinese character: its two bytes do not fit in the last byte.
        PutTextBytes(buffer, QStringLiteral("ABCDEFGHIJKLMNO\u4e2d"), 0, 15);
        QCOMPARE(buffer, QByteArray("ABCDEFGHIJKLMNO") + '\0');
        PutTextBytes(buffer, QStringLiteral("\u4e2d\u6587"), 0, 15);
        // Two double-byte characters take four bytes, followed by a zero.
        QCOMPARE(buffer.left(5), text::toAnsi(QStringLiteral("\u4e2d\u6587")) + '\0');
    }

    void putTextBytesRefusesWhatTheCodePageCannotHold()
    {
        QByteArray buffer(16, '\0');
        // Under the default windows-1252 code page this character has no bytes, so the write
        // throws instead of writing a substitute.
        QVERIFY_THROWS_EXCEPTION(CodecError, PutTextBytes(buffer, QStringLiteral("\u4e2d"), 0, 15));
    }
};

QTEST_GUILESS_MAIN(TestPackedBcd)
#include "tst_packedbcd.moc"
