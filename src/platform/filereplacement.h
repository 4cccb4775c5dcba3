#pragma once

#include "platform/openfolder.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace platform {

// Files replaced together, all of them or none: each is first written whole beside its place,
// then all are renamed into place, and the files they replace are kept aside (linked under
// another name, which takes no room) until the replacement is kept or undone. So a caller
// whose own next step fails puts everything back as it was.
class FileReplacement {
public:
    FileReplacement() = default;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    // What was staged and not put in place goes; what was put in place stays.
    ~FileReplacement();

    // Writes bytes whole beside name in folder; nothing is replaced yet. False (with error set)
    // when it cannot be written.
    bool Stage(OpenFolder folder, const QByteArray& name, const QByteArray& bytes, QString* error);
    // Puts every staged file in place. False (with error set) when one cannot be: then every
    // file is as it was before.
    bool Commit(QString* error);
    // Puts back what the committed files replaced, and takes out the ones that were new.
    void Undo();
    // The committed files stay; what they replaced goes.
    void Keep();

private:
    struct File {
        OpenFolder folder;
        QByteArray name;
        QByteArray staged;
        // The replaced file under its kept name; empty when name was new.
        QByteArray keptOld;
        bool placed = false;
    };

    bool Place(File& file, QString* error);
    void Clear();

    std::vector<File> m_files;
};

} // namespace platform
