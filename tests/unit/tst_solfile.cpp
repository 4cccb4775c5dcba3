/*
 * Checks saves::ReadSol against bytes from two sources: saved games compiled in as resources, and
 * bodies assembled by hand, which Sol wraps in a header with a correct length. A reading is judged
 * by IsValid first, then by its entries in file order or by a piece of its error text. Broken
 * files are made either by patching a good save in place or by giving Sol a faulty body or
 * version, so that a wrong length does not hide the fault behind it. Offsets in the patches count
 * from the start of the whole file.
 */
#include "saves/solfile.h"

#include <QFile>
#include <QTest>

namespace {

// A resource that cannot be opened gives empty bytes and no failure here. ReadSol refuses empty
// input, so the caller's IsValid check is what reports it.
QByteArray Fixture(const char* name)
{
    QFile file(QStringLiteral(":/saves/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// High byte first, as the format stores its numbers: U16(9) gives 00 09. The casts keep the low
// eight bits, so only values up to 65535 survive.
QByteArray U16(int value)
{
    QByteArray bytes;
    bytes.append(char(value >> 8)).append(char(value));
    return bytes;
}

// A .sol file around body, its header written the way the players write it.
QByteArray Sol(const QByteArray& name, int version, const QByteArray& body)
{
    // With the two magic bytes and the four length bytes in front, the signature starts at offset
    // 6, the name's length at 16 and the name at 18. The patches in refusesBrokenFiles_data rely
    // on these places.
    const QByteArray rest = QByteArray("TCSO") + QByteArray::fromHex("000400000000") +
                            U16(int(name.size())) + name +
                            QByteArray::fromHex("000000") + char(version) + body;
    // The length counts what follows the length field, not the six bytes up to its end. For the
    // name "vesk_demo" that is 4 + 6 + 2 + 9 + 3 + 1 = 25 bytes plus the body.
    const quint32 length = quint32(rest.size());
    return QByteArray::fromHex("00bf") + char(length >> 24) + char(length >> 16) +
           char(length >> 8) + char(length) + rest;
}

// An AMF3 string written inline.
QByteArray Amf3Text(const QByteArray& text)
{
    // The low bit 1 marks an inline string, the bits above it hold the length: "hi" becomes 05 68
    // 69 and an empty text the single byte 01. One length byte is enough only up to 63 bytes,
    // since 64 would set the bit that announces another byte.
    return char(text.size() << 1 | 1) + text;
}

// Pairs of an AMF3 .sol body: "n" = 5, "t" = "hi", "o" = {a: true} (dynamic, anonymous),
// "r" = "hi" again by reference, "arr" = [1.5] with "k" = null besides.
const QByteArray kAmf3Body = Amf3Text("n") + QByteArray::fromHex("040500") + Amf3Text("t") +
                             "\x06" + Amf3Text("hi") + '\0' + Amf3Text("o") + "\x0a\x0b" +
                             Amf3Text("") + Amf3Text("a") + "\x03" + Amf3Text("") + '\0' +
                             Amf3Text("r") + QByteArray::fromHex("060400") + Amf3Text("arr") +
                             "\x09\x03" + Amf3Text("k") + "\x01" + Amf3Text("") +
                             QByteArray::fromHex("053ff800000000000000");

} // namespace

// Q_OBJECT stands in a .cpp here, so the moc output has to be included after the class, at the end
// of the file.
class tst_SolFile : public QObject {
    Q_OBJECT

private slots:
    void readsWhatTheEmulatorWrote();
    void readsAmf3AndAmf0Containers();
    // Qt Test finds this slot by its _data suffix, and runs the slot of the same name without it
    // once for each row added here.
    void refusesBrokenFiles_data();
    void refusesBrokenFiles();
};

// The demo game's saves as the emulator kept them: AMF0, numbers.
void tst_SolFile::readsWhatTheEmulatorWrote()
{
    const saves::SolReading first = saves::ReadSol(Fixture("vesk_demo_first_start.sol"));
    QVERIFY2(first.IsValid(), qPrintable(first.error));
    QCOMPARE(first.file.name, QStringLiteral("vesk_demo"));
    QCOMPARE(first.file.amfVersion, 0);
    // QCOMPARE leaves the function on a mismatch, so entries[0] below is reached only when there
    // is an entry.
    QCOMPARE(first.file.entries.size(), 1);
    QCOMPARE(first.file.entries[0].name, QStringLiteral("plays"));
    QCOMPARE(first.file.entries[0].type, QStringLiteral("number"));
    QCOMPARE(first.file.entries[0].summary, QStringLiteral("1"));

    const saves::SolReading played = saves::ReadSol(Fixture("vesk_demo.sol"));
    QVERIFY2(played.IsValid(), qPrintable(played.error));
    QStringList pairs;
    for (const saves::SolEntry& entry : played.file.entries)
        pairs << entry.name + u'=' + entry.summary;
    // Comparing one list checks names, values, count and file order together.
    QCOMPARE(pairs, QStringList({QStringLiteral("plays=1"), QStringLiteral("clicks=2"),
                                 QStringLiteral("keys=1")}));
}

void tst_SolFile::readsAmf3AndAmf0Containers()
{
    // The reference 04 in "r" is index 2 shifted left by one, with the low bit 0 for a reference.
    // Names share the string table with values, so the table then holds "n", "t", "hi" and the
    // index finds "hi".
    const saves::SolReading amf3 = saves::ReadSol(Sol("s3", 3, kAmf3Body));
    QVERIFY2(amf3.IsValid(), qPrintable(amf3.error));
    QCOMPARE(amf3.file.amfVersion, 3);
    QStringList pairs;
    for (const saves::SolEntry& entry : amf3.file.entries)
        pairs << entry.name + u' ' + entry.type + u' ' + entry.summary;
    // A container's summary is its number of members. The array gives 2 because its one dense
    // element and the named "k" both count.
    QCOMPARE(pairs, QStringList({QStringLiteral("n integer 5"), QStringLiteral("t string hi"),
                                 QStringLiteral("o object 1"), QStringLiteral("r string hi"),
                                 QStringLiteral("arr array 2")}));

    // AMF0: an object holding a strict array, and a reference back to the object.
    const QByteArray amf0Body = U16(1) + "o" + "\x03" + U16(1) + "a" + "\x0a" +
                                QByteArray::fromHex("00000001") + "\x05" + U16(0) + "\x09" + '\0' +
                                U16(1) + "r" + "\x07" + U16(0) + '\0';
    // Reference 0 means the first container met, which is the object "o"; the array inside it
    // comes later. A zero byte is appended as a char in these bodies because a string literal
    // would end at it.
    const saves::SolReading amf0 = saves::ReadSol(Sol("s0", 0, amf0Body));
    QVERIFY2(amf0.IsValid(), qPrintable(amf0.error));
    QCOMPARE(amf0.file.entries.size(), 2);
    QCOMPARE(amf0.file.entries[0].type, QStringLiteral("object"));
    QCOMPARE(amf0.file.entries[1].type, QStringLiteral("reference"));
}

void tst_SolFile::refusesBrokenFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // What the error says, so that each file is refused for its own fault.
    QTest::addColumn<QString>("reason");
    const QByteArray good = Fixture("vesk_demo.sol");
    // The patched rows start from these bytes, so they have to read well first. Otherwise a row
    // could be refused for something other than its own patch.
    QVERIFY(saves::ReadSol(good).IsValid());
    // Two bytes before "plays" is that name's length, so the body starts at its first pair and can
    // be given a new header by Sol.
    const QByteArray body = good.mid(good.indexOf("plays") - 2);
    // Overwrites as many bytes as the hex text holds, so the file keeps its size and the length in
    // its header stays true unless the patch hits it.
    const auto with = [&good](qsizetype at, const char* hex) {
        QByteArray bytes = good;
        const QByteArray replacement = QByteArray::fromHex(hex);
        return bytes.replace(at, replacement.size(), replacement);
    };

    QTest::newRow("empty") << QByteArray() << QStringLiteral("header");
    // Sixteen bytes end just before the name's length. The magic is intact but the length promises
    // more than is there.
    QTest::newRow("header only") << good.left(16) << QStringLiteral("length");
    QTest::newRow("last byte missing") << good.chopped(1) << QStringLiteral("length");
    // The last pair ends with an eight byte number and a zero byte. Dropping five bytes takes the
    // zero and half of the number, while Sol writes a length that fits, so only the value reader
    // can notice.
    QTest::newRow("cut inside a value, length mended") << Sol("vesk_demo", 0, body.chopped(5)) << QStringLiteral("cut short");
    QTest::newRow("magic") << with(1, "be") << QStringLiteral("magic");
    // The save holds 25 header bytes and pairs of 17, 18 and 16 bytes after its length field, 76
    // or 0x4c in all. 0x4d is one too many.
    QTest::newRow("length one more") << with(5, "4d") << QStringLiteral("length");
    QTest::newRow("signature") << with(9, "58") << QStringLiteral("signature");
    QTest::newRow("bytes after the signature") << with(11, "03") << QStringLiteral("signature");
    QTest::newRow("AMF version 2") << Sol("vesk_demo", 2, body) << QStringLiteral("AMF version 2");
    QTest::newRow("name longer than the file") << with(16, "7fff") << QStringLiteral("cut short");
    QTest::newRow("unknown AMF0 marker") << Sol("vesk_demo", 0, U16(1) + "x" + "\x12" + '\0') << QStringLiteral("unknown AMF0 marker 0x12");
    QTest::newRow("AMF0 movie clip") << Sol("vesk_demo", 0, U16(1) + "x" + "\x04" + '\0') << QStringLiteral("unknown AMF0 marker 0x04");
    // The two bytes before "clicks" are its length, so the third one back is the zero byte that
    // closes the "plays" pair.
    QTest::newRow("no zero byte after a pair") << with(good.indexOf("clicks") - 3, "01") << QStringLiteral("no zero byte");
    // One spare byte is taken for the start of another pair, and its two byte name length cannot
    // be read.
    QTest::newRow("trailing garbage, length mended") << Sol("vesk_demo", 0, body + "\x01") << QStringLiteral("cut short");
    QTest::newRow("AMF0 reference to nothing") << Sol("s", 0, U16(1) + "r" + "\x07" + U16(0) + '\0') << QStringLiteral("reference");
    // An empty key has to be followed by the end marker 09. Here a 05 stands in its place.
    QTest::newRow("AMF0 object without end")
        << Sol("s", 0, U16(1) + "o" + "\x03" + U16(0) + "\x05" + '\0') << QStringLiteral("no object end");
    QTest::newRow("unknown AMF3 marker") << Sol("s3", 3, Amf3Text("x") + "\x14" + '\0') << QStringLiteral("unknown AMF3 marker 0x14");
    QTest::newRow("AMF0 body read as AMF3") << Sol("vesk_demo", 3, body) << QStringLiteral("");
    // 02 asks for string 1, but the table holds only the name "x" at index 0.
    QTest::newRow("AMF3 string reference to nothing")
        << Sol("s3", 3, Amf3Text("x") + QByteArray::fromHex("060200")) << QStringLiteral("string reference");
    // In 07 the two low bits say that the object and its traits are inline, and the third bit
    // marks it as externalizable.
    QTest::newRow("AMF3 externalizable object")
        << Sol("s3", 3, Amf3Text("x") + "\x0a\x07" + Amf3Text("flex.C") + '\0') << QStringLiteral("externalizable");
    QTest::newRow("AMF3 cut inside a pair") << Sol("s3", 3, kAmf3Body.chopped(3)) << QStringLiteral("cut short");
    QByteArray deep = Amf3Text("x");
    // Each round opens an array with one dense element and no named ones, and that element is the
    // next array. The null and the zero byte added below complete the pair, so depth is the only
    // thing to refuse.
    for (int i = 0; i < 100; ++i)
        deep += "\x09\x03" + Amf3Text("");
    QTest::newRow("nested a hundred deep") << Sol("s3", 3, deep + '\x01' + QByteArray(1, '\0')) << QStringLiteral("nested too deep");
}

void tst_SolFile::refusesBrokenFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const saves::SolReading reading = saves::ReadSol(bytes);
    QVERIFY(!reading.IsValid());
    // The whole message is printed on a mismatch, which shows what fault was found in place of the
    // expected one.
    QVERIFY2(reading.error.contains(reason), qPrintable(reading.error));
}

QTEST_APPLESS_MAIN(tst_SolFile)
#include "tst_solfile.moc"
