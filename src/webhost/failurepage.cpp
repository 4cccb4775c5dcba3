#include "webhost/failurepage.h"

#include "base/resourcetext.h"

#include "base/texttable.h"
#include "webhost/recoveryrules.h"

#include <QHash>
#include <QRegularExpression>

namespace webhost {

namespace {

// Fills the {{name}} fields in one pass, so that a value that looks like a field stays as
// it is.
QString FillFields(const QString& text, const QHash<QString, QString>& values)
{
    static const QRegularExpression field(QStringLiteral(R"(\{\{([a-z]+)\}\})"));
    QString filled;
    qsizetype copied = 0;
    for (const QRegularExpressionMatch& match : field.globalMatch(text)) {
        filled += QStringView(text).mid(copied, match.capturedStart() - copied);
        filled += values.value(match.captured(1));
        copied = match.capturedEnd();
    }
    filled += QStringView(text).mid(copied);
    return filled;
}

struct PageTexts {
    QString heading;
    QString detail;
    QString hint;
};

PageTexts TextsFor(PageFailure failure, const QString& host)
{
    switch (failure) {
    case PageFailure::Unreachable:
        return {TextPageUnreachable, TextPageUnreachableDetail.arg(host), TextPageRetryingHint};
    case PageFailure::Silent:
        return {TextPageSilent,
                TextPageSilentDetail.arg(host, QString::number(kStallBound.count())),
                TextPageRetryingHint};
    case PageFailure::RendererDied:
        return {TextPageCrashed, TextPageCrashedDetail.arg(host), TextPageCrashedHint};
    }
    return {};
}

} // namespace

QString FailurePageHtml(PageFailure failure, const QUrl& address)
{
    const PageTexts texts = TextsFor(failure, address.host());
    return FillFields(
        base::ResourceText(QStringLiteral(":/web/failurepage.html")),
        {{QStringLiteral("heading"), texts.heading.toHtmlEscaped()},
         {QStringLiteral("detail"), texts.detail.toHtmlEscaped()},
         {QStringLiteral("hint"), texts.hint.toHtmlEscaped()},
         {QStringLiteral("retrylink"), FailurePageRetryAddress().toString().toHtmlEscaped()},
         {QStringLiteral("retry"), TextRetry.toHtmlEscaped()}});
}

QUrl FailurePageRetryAddress()
{
    return QUrl(QStringLiteral("about:blank#vesk-retry"));
}

} // namespace webhost
