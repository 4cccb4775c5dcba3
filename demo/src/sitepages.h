#pragma once

#include <QByteArray>
#include <QString>
#include <QUrlQuery>

// The platform's other pages, which the client opens in the desktop's browser.
QByteArray HomePage();
QByteArray RechargePage(const QUrlQuery& query, const QString& player);
QByteArray CustomerServicePage();
QByteArray ForumPage();
QByteArray NotFoundPage(const QString& path);
