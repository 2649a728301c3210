#pragma once
// What every test process sets before its application object exists: the
// offscreen platform unless another is asked for, and XDG directories of
// its own, removed when the process ends.
#include <QTemporaryDir>

namespace quillon::test {

class TestEnvironment {
public:
    TestEnvironment()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("XDG_CONFIG_HOME", (m_home.path() + "/config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", (m_home.path() + "/data").toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (m_home.path() + "/cache").toLocal8Bit());
    }

private:
    QTemporaryDir m_home;
};

} // namespace quillon::test
