// Saving onto a file system that is full or mounted read-only: both the window's save
// (writeScriptBytes) and lorimel-cli --output report the failure and leave the old file as it was.
// Mounting needs root (and a system that lets it mount); elsewhere these tests are skipped.
#include "app/script_file.h"
#include "tests/common/cli_run.h"
#include "tests/common/example_file.h"
#include "tests/common/read_file.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <string>

namespace lorimel {
namespace {

const QString sourceDir = QStringLiteral(LORIMEL_SOURCE_DIR);

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A folder with a file system mounted on it for the life of the object.
class MountedFolder {
public:
    MountedFolder() : path_(dir_.filePath(QStringLiteral("mount"))) { QDir().mkpath(path_); }
    ~MountedFolder() {
        if (mounted_)
            umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
    }
    MountedFolder(const MountedFolder&) = delete;
    MountedFolder& operator=(const MountedFolder&) = delete;

    // A tmpfs of `size` bytes.
    bool mountTmpfs(std::size_t size) {
        const std::string options = "size=" + std::to_string(size);
        mounted_ =
            mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", 0, options.c_str()) == 0;
        return mounted_;
    }
    // Makes the mounted file system read-only.
    bool remountReadOnly() {
        return mount(nullptr, QFile::encodeName(path_).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                     nullptr) == 0;
    }
    QString filePath(const char* name) const { return path_ + '/' + QLatin1String(name); }

private:
    QTemporaryDir dir_;
    QString path_;
    bool mounted_ = false;
};

// The script of a mechanism large enough to overflow a small file system (some 160 KB).
std::string largeScript() {
    return readFile(sourceDir + QStringLiteral("/tests/golden/random_ter_binding.script"))
        .toStdString();
}

int saveWithCli(const QString& target) {
    return runCli({QStringLiteral("-o"), target, exampleFile("random_ter_binding")}).exitStatus;
}

TEST(SaveFailure, FullFileSystemKeepsTheOldFile) {
    MountedFolder folder;
    if (!folder.mountTmpfs(64 * 1024))
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const QString old = folder.filePath("Expression.m");
    ASSERT_TRUE(writeFile(old, "old script"));

    EXPECT_FALSE(writeScriptBytes(old, largeScript()));
    EXPECT_EQ(readFile(old), QByteArray("old script"));
    EXPECT_EQ(saveWithCli(old), 1);
    EXPECT_EQ(readFile(old), QByteArray("old script"));
    // Nothing is left behind to fill the disk further.
    EXPECT_EQ(QDir(folder.filePath("")).entryList(QDir::Files), QStringList{"Expression.m"});
}

TEST(SaveFailure, ReadOnlyFileSystemKeepsTheOldFile) {
    MountedFolder folder;
    if (!folder.mountTmpfs(1024 * 1024))
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const QString old = folder.filePath("Expression.m");
    ASSERT_TRUE(writeFile(old, "old script"));
    ASSERT_TRUE(folder.remountReadOnly());

    EXPECT_FALSE(writeScriptBytes(old, "F(1) = E(1)/D; \r\n"));
    EXPECT_EQ(saveWithCli(old), 1);
    EXPECT_EQ(readFile(old), QByteArray("old script"));
}

} // namespace
} // namespace lorimel
