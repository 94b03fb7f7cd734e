// A temporary folder for a test's screenshots: removed when the test passes, kept (and named in
// the output) when it fails, so that the pictures of a failure can be looked at.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>

namespace tarvo::test {

class ShotFolder {
public:
    ShotFolder() : dir_(QDir::tempPath() + "/tarvo-shots-XXXXXX") {}
    ~ShotFolder() {
        if (::testing::Test::HasFailure()) {
            dir_.setAutoRemove(false);
            std::fprintf(stderr, "screenshots kept in %s\n", qPrintable(dir_.path()));
        }
    }
    ShotFolder(const ShotFolder &) = delete;
    ShotFolder &operator=(const ShotFolder &) = delete;

    void Save(const QImage &image, const QString &name) const {
        if (dir_.isValid())
            image.save(dir_.filePath(name));
    }

private:
    QTemporaryDir dir_;
};

} // namespace tarvo::test
