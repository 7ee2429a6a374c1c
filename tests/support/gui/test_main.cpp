#include <QApplication>
#include <gtest/gtest.h>

// Window tests need an application object before any widget is created.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
