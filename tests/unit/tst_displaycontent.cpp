// What passes as a movie: the whole, well-formed thing in each of its three encodings, and
// nothing that merely starts like one; and which answers may be a movie at all.
#include "flash/displaycontent.h"

#include <QTest>
#include <QtEndian>

#include <lzma.h>

namespace {

// A movie's body after its header: a stage rectangle, frame rate and count, an empty frame.
const QByteArray kBody = QByteArray::fromHex("78000005f000000fa000000c010040000000");

QByteArray Header(const char* signature, qsizetype bodySize)
{
    QByteArray header(signature);
    header.append('\x0a');
    QByteArray length(4, '\0');
    qToLittleEndian(quint32(8 + bodySize), length.data());
    return header + length;
}

QByteArray Zlib(const QByteArray& body)
{
    return qCompress(body).mid(4); // Qt puts the length in front of the zlib stream
}

QByteArray Lzma(const QByteArray& body, qsizetype declared)
{
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 6);
    lzma_stream stream = LZMA_STREAM_INIT;
    lzma_alone_encoder(&stream, &options);
    QByteArray out(body.size() + 1024, '\0');
    stream.next_in = reinterpret_cast<const uint8_t*>(body.constData());
    stream.avail_in = size_t(body.size());
    stream.next_out = reinterpret_cast<uint8_t*>(out.data());
    stream.avail_out = size_t(out.size());
    while (lzma_code(&stream, LZMA_FINISH) == LZMA_OK) {
    }
    out.truncate(qsizetype(stream.total_out));
    lzma_end(&stream);
    // The classic header is 5 bytes of properties and 8 of size; a movie keeps the properties
    // after the length of the compressed data.
    QByteArray length(4, '\0');
    qToLittleEndian(quint32(out.size() - 13), length.data());
    return Header("ZWS", declared) + length + out.left(5) + out.mid(13);
}

} // namespace

class tst_DisplayContent : public QObject {
    Q_OBJECT

private slots:
    void tellsWholeMovies_data();
    void tellsWholeMovies();
    void answersThatMayBeMovies_data();
    void answersThatMayBeMovies();
    void pictures();
};

void tst_DisplayContent::tellsWholeMovies_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("movie");

    QTest::newRow("uncompressed") << Header("FWS", kBody.size()) + kBody << true;
    QTest::newRow("uncompressed, longer than it says")
        << Header("FWS", kBody.size()) + kBody + "x" << false;
    QTest::newRow("uncompressed, cut short") << Header("FWS", kBody.size()) + kBody.chopped(1)
                                             << false;
    QTest::newRow("a callback spelled as a movie") << QByteArray("FWSxxxxxxxx({\"t\":1})") << false;
    QTest::newRow("a length of its header only") << Header("FWS", 0) << false;
    QTest::newRow("zlib") << Header("CWS", kBody.size()) + Zlib(kBody) << true;
    QTest::newRow("zlib, shorter than it says")
        << Header("CWS", kBody.size() + 1) + Zlib(kBody) << false;
    QTest::newRow("zlib, longer than it says")
        << Header("CWS", kBody.size() - 1) + Zlib(kBody) << false;
    QTest::newRow("zlib, stream cut") << Header("CWS", kBody.size()) + Zlib(kBody).chopped(4)
                                      << false;
    QTest::newRow("zlib, not a stream") << Header("CWS", kBody.size()) + kBody << false;
    QTest::newRow("lzma") << Lzma(kBody, kBody.size()) << true;
    QTest::newRow("lzma, shorter than it says") << Lzma(kBody, kBody.size() + 1) << false;
    QTest::newRow("lzma, cut") << Lzma(kBody, kBody.size()).chopped(6) << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("a picture") << QByteArray("GIF89a;;;;") << false;
}

void tst_DisplayContent::tellsWholeMovies()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, movie);
    QCOMPARE(flash::IsWellFormedMovie(bytes), movie);
}

void tst_DisplayContent::answersThatMayBeMovies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("more"); // "Name: value" or empty
    QTest::addColumn<bool>("mayBe");

    QTest::newRow("a movie") << 200 << QByteArray("application/x-shockwave-flash") << QByteArray()
                             << true;
    QTest::newRow("untyped") << 200 << QByteArray() << QByteArray() << true;
    QTest::newRow("octet stream") << 200 << QByteArray("application/octet-stream") << QByteArray()
                                  << true;
    QTest::newRow("a part") << 206 << QByteArray("application/x-shockwave-flash") << QByteArray()
                            << false;
    QTest::newRow("JSON") << 200 << QByteArray("application/json; charset=utf-8") << QByteArray()
                          << false;
    QTest::newRow("script") << 200 << QByteArray("text/javascript") << QByteArray() << false;
    QTest::newRow("problem JSON") << 200 << QByteArray("application/problem+json")
                                  << QByteArray() << false;
    QTest::newRow("text") << 200 << QByteArray("Text/Plain") << QByteArray() << false;
    QTest::newRow("a download")
        << 200 << QByteArray("application/x-shockwave-flash")
        << QByteArray("Content-Disposition: attachment; filename=f.txt") << false;
    QTest::newRow("inline") << 200 << QByteArray("application/x-shockwave-flash")
                            << QByteArray("Content-Disposition: inline") << true;
    QTest::newRow("no sniffing, not a movie's type")
        << 200 << QByteArray("application/octet-stream")
        << QByteArray("X-Content-Type-Options: nosniff") << false;
    QTest::newRow("no sniffing, a movie's type")
        << 200 << QByteArray("application/x-shockwave-flash")
        << QByteArray("X-Content-Type-Options: nosniff") << true;
}

void tst_DisplayContent::answersThatMayBeMovies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, more);
    QFETCH(bool, mayBe);

    QList<QPair<QByteArray, QByteArray>> headers;
    if (!type.isEmpty())
        headers.append({"Content-Type", type});
    if (!more.isEmpty()) {
        const qsizetype colon = more.indexOf(':');
        headers.append({more.left(colon), more.mid(colon + 1).trimmed()});
    }
    QCOMPARE(flash::MayBeMovie(status, headers), mayBe);
}

void tst_DisplayContent::pictures()
{
    QVERIFY(flash::IsPicture("\x89PNG\r\n\x1a\n...."));
    QVERIFY(flash::IsPicture("\xff\xd8\xff\xe0"));
    QVERIFY(flash::IsPicture("GIF87a"));
    QVERIFY(!flash::IsPicture("GIF8"));
    QVERIFY(!flash::IsPicture("<html>"));
}

QTEST_APPLESS_MAIN(tst_DisplayContent)
#include "tst_displaycontent.moc"
