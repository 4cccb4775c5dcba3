/*
 * Plans an import without storing anything: PlanImport first checks that every file is a valid
 * .sol, then pairs each file name with a storage key and collects the contents to write. A refusal
 * drops the half-built plan, so the caller gets either all the files or none.
 */
#include "saves/saveimport.h"

#include "saves/solfile.h"

#include <QFileInfo>
#include <QMap>

namespace saves {

namespace {

// What precedes the save name, slash included: if SaveName gives "demo" for "host/game.swf/demo",
// this returns "host/game.swf/".
QString KeyPrefix(const QString& key)
{
    return key.left(key.size() - SaveName(key).size());
}

// The prefix most keys share; the first in key order on a tie.
QString CommonPrefix(const StoredSaves& existing)
{
    QMap<QString, int> counts;
    for (const QString& key : existing.keys())
        ++counts[KeyPrefix(key)];
    QString best;
    int bestCount = 0;
    for (const QString& key : existing.keys()) {
        const int count = counts.value(KeyPrefix(key));
        if (count > bestCount) {
            best = KeyPrefix(key);
            bestCount = count;
        }
    }
    return best;
}

QString SaveNameOfFile(const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    // "demo.SOL" gives "demo"; a file called just ".sol" gives an empty name, which PlanImport
    // refuses.
    return name.endsWith(QStringLiteral(".sol"), Qt::CaseInsensitive) ? name.chopped(4) : name;
}

ImportPlan Refuse(const QString& fileName)
{
    return {ImportPlan::Outcome::Refused, {}, fileName};
}

} // namespace

ImportPlan PlanImport(const StoredSaves& existing, const QList<ImportedFile>& files)
{
    for (const ImportedFile& file : files) {
        if (!ReadSol(file.bytes).IsValid())
            return Refuse(file.fileName);
    }
    if (existing.isEmpty())
        return {ImportPlan::Outcome::NoSavesYet, {}, {}};
    QMap<QString, QString> keyByName;
    for (const QString& key : existing.keys())
        keyByName.insert(SaveName(key), key);
    const QString prefix = CommonPrefix(existing);
    ImportPlan plan;
    for (const ImportedFile& file : files) {
        const QString name = SaveNameOfFile(file.fileName);
        // An existing save keeps its own full key, even where its prefix is not the common one.
        const QString key = keyByName.value(name, prefix + name);
        if (name.isEmpty() || plan.saves.contains(key))
            return Refuse(file.fileName);
        plan.saves.insert(key, QString::fromLatin1(file.bytes.toBase64()));
    }
    return plan;
}

} // namespace saves
