#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// Values for the {{name}} fields of a page template. Each value is HTML and goes in as it is:
// pass anything that came from a request through Html() first.
using TemplateFields = QHash<QString, QString>;

// Text made safe for element content and for quoted attribute values.
QString Html(const QString& text);

// The template :/pages/<name> with its fields filled in one pass, so that a value that looks
// like a field is not filled again.
QString FillTemplate(const QString& name, const TemplateFields& fields);

// Which navigation entry the site header marks as the current one.
enum class Section { None, Home, Lobby, Game, Recharge, Forum, Service };

// A whole document: the shared header, the stylesheet and the footer around the content.
QByteArray RenderPage(const QString& title, Section section, const QString& content);
