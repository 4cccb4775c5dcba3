#include "pagetemplate.h"

#include "resourcefile.h"

#include <QRegularExpression>

namespace {

QString LoadPageFile(const QString& name)
{
    return QString::fromUtf8(ResourceFile(":/pages/" + name));
}

QString SectionClass(Section section)
{
    switch (section) {
    case Section::None:
        break;
    case Section::Home:
        return "section-home";
    case Section::Lobby:
        return "section-lobby";
    case Section::Game:
        return "section-game";
    case Section::Recharge:
        return "section-recharge";
    case Section::Forum:
        return "section-forum";
    case Section::Service:
        return "section-service";
    }
    return QString();
}

} // namespace

QString Html(const QString& text)
{
    return text.toHtmlEscaped().replace('\'', "&#39;");
}

QString FillTemplate(const QString& name, const TemplateFields& fields)
{
    static const QRegularExpression field(R"(\{\{([a-z_]+)\}\})");
    const QString text = LoadPageFile(name);
    QString filled;
    qsizetype copied = 0;
    for (const QRegularExpressionMatch& match : field.globalMatch(text)) {
        const QString key = match.captured(1);
        if (!fields.contains(key))
            qWarning("page %s: no value for field %s", qPrintable(name), qPrintable(key));
        filled += QStringView(text).mid(copied, match.capturedStart() - copied);
        filled += fields.value(key);
        copied = match.capturedEnd();
    }
    filled += QStringView(text).mid(copied);
    return filled;
}

QByteArray RenderPage(const QString& title, Section section, const QString& content)
{
    const TemplateFields fields = {
        {"title", Html(title)},
        {"style", LoadPageFile("style.css")},
        {"section_class", SectionClass(section)},
        {"content", content},
    };
    return FillTemplate("layout.html", fields).toUtf8();
}
