// A stand-in for KDE's global shortcut service (kglobalaccel) on the session bus it is started
// on, with the calls a client makes to register keys. It writes each call it receives as a
// line to standard output ("setShortcut vesk/hide-restore 16777272") and answers a key that
// another program holds (--taken KEY, a Qt key code, repeatable) with no key. A test has
// it press a registered shortcut by calling press(action) on its component object.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QList>
#include <QObject>
#include <QTextStream>

#include <cstdio>

namespace {

void Record(const QString& line)
{
    QTextStream out(stdout);
    out << line << Qt::endl;
}

QString Name(const QStringList& actionId)
{
    return actionId.value(0) + u'/' + actionId.value(1);
}

const QString kComponentPath = QStringLiteral("/component/vesk");

} // namespace

class FakeComponent : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kglobalaccel.Component")

public slots:
    void press(const QString& action)
    {
        Record(QStringLiteral("press vesk/") + action);
        emit globalShortcutPressed(QStringLiteral("vesk"), action, 0);
    }

signals:
    void globalShortcutPressed(const QString& componentUnique, const QString& actionUnique,
                               qlonglong timestamp);
};

class FakeShortcutService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.KGlobalAccel")

public:
    explicit FakeShortcutService(QList<int> taken) : m_taken(std::move(taken)) {}

public slots:
    void doRegister(const QStringList& actionId)
    {
        Record(QStringLiteral("doRegister ") + Name(actionId));
    }

    QList<int> setShortcut(const QStringList& actionId, const QList<int>& keys, uint flags)
    {
        QStringList numbers;
        for (const int key : keys)
            numbers << QString::number(key);
        Record(QStringLiteral("setShortcut %1 %2 flags %3")
                   .arg(Name(actionId), numbers.join(u','), QString::number(flags)));
        QList<int> granted;
        for (const int key : keys) {
            if (!m_taken.contains(key))
                granted << key;
        }
        return granted;
    }

    QDBusObjectPath getComponent(const QString& componentUnique)
    {
        Record(QStringLiteral("getComponent ") + componentUnique);
        return QDBusObjectPath(kComponentPath);
    }

    bool unregister(const QString& componentUnique, const QString& shortcutUnique)
    {
        Record(QStringLiteral("unregister %1/%2").arg(componentUnique, shortcutUnique));
        return true;
    }

private:
    QList<int> m_taken;
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption taken(QStringLiteral("taken"),
                                   QStringLiteral("A Qt key code another program holds."),
                                   QStringLiteral("key"));
    parser.addOption(taken);
    parser.process(app);
    QList<int> takenKeys;
    for (const QString& key : parser.values(taken))
        takenKeys << key.toInt();

    FakeShortcutService service(takenKeys);
    FakeComponent component;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/kglobalaccel"), &service,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerObject(kComponentPath, &component,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) ||
        !bus.registerService(QStringLiteral("org.kde.kglobalaccel"))) {
        std::fprintf(stderr, "cannot offer the service on the session bus\n");
        return 1;
    }
    Record(QStringLiteral("ready"));
    return app.exec();
}

#include "fakeshortcutservice.moc"
