#pragma once

#include "platform/processenvironment.h"
#include "platform/qttranslations.h"
#include "platform/rendering.h"
#include "flash/flashscheme.h"

#include <QApplication>
#include <QTest>

// A test main with the client's own process set-up, for tests that host the browser engine.
#define VESK_CLIENT_TEST_MAIN(TestClass)                                                           \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        platform::PrepareProcessEnvironment();                                                     \
        flash::RegisterFlashScheme();                                                            \
        QApplication app(argc, argv);                                                              \
        const platform::QtTranslations qtTranslations;                                             \
        platform::ChooseRendering();                                                               \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
