// A test database with the destination prompt and the file choice answered by the test, so a
// printout goes to a PDF file that the test reads back; the program's own pictures are drawn.
// With KOLVA_KEEP_PDF set to a folder, each PDF is also copied there to be looked at.
#pragma once

#include "platform/report/output_choice.h"
#include "runtime/report/askdia2.h"
#include "runtime/report/qv_askm_mod.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"
#include "support/deed_rows.h"
#include "support/pdf_tools.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <QComboBox>
#include <QFile>
#include <QImageReader>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Answers the destination prompt (a file) and the file choice while it lives.
class PrintAnswers
{
public:
    enum class Answer { File, CancelPrompt, CancelFile };

    PrintAnswers()
    {
        EXPECT_TRUE(dir.isValid());
        m_oldGraph = qv_stdfu_mod::GraphPath();
        qv_stdfu_mod::SetGraphPath(QStringLiteral(KOLVA_GRAPH_DIR));
        qv_askm_mod::setDialogRunner([this](AskDia2 &dialog) {
            ++prompts;
            promptTitles << dialog.windowTitle();
            if (answer == Answer::CancelPrompt) {
                dialog.AskBtn[1]->click();
                return;
            }
            ASSERT_FALSE(dialog.AskCombo.isEmpty());
            dialog.AskCombo[0]->setCurrentIndex(2);
            dialog.AskBtn[0]->click();
        });
        report::setFileChooser([this](const QString &) {
            if (answer == Answer::CancelFile)
                return QString();
            ++documents;
            return pdfPath();
        });
    }
    ~PrintAnswers()
    {
        qv_askm_mod::setDialogRunner({});
        report::setFileChooser({});
        qv_stdfu_mod::SetGraphPath(m_oldGraph);
    }
    PrintAnswers(const PrintAnswers &) = delete;
    PrintAnswers &operator=(const PrintAnswers &) = delete;

    QString pdfPath() const { return dir.filePath(QStringLiteral("out%1.pdf").arg(documents)); }

    // The text of the last PDF written (its pages first..last), kept when asked.
    QString pdfText(int first = 0, int last = 0) const
    {
        const QString keep = qEnvironmentVariable("KOLVA_KEEP_PDF");
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        if (!keep.isEmpty() && info)
            QFile::copy(pdfPath(),
                keep + QLatin1Char('/') + QString::fromLatin1(info->test_suite_name()) + '_'
                    + QString::fromLatin1(info->name()) + QStringLiteral("_%1.pdf").arg(documents));
        return pdftools::text(pdfPath(), first, last);
    }
    int pdfPages() const { return pdftools::pageCount(pdfPath()); }
    // How many times the named picture of the pictures folder stands on each page of the last
    // PDF (by its size in pixels); empty when pdfimages is not installed.
    QList<int> picturesPerPage(const char *picture) const
    {
        QList<int> perPage;
        if (!pdftools::imagesAvailable())
            return perPage;
        const QSize size = QImageReader(QStringLiteral(KOLVA_GRAPH_DIR) + picture).size();
        perPage.fill(0, pdfPages());
        for (const auto &image : pdftools::images(pdfPath())) {
            EXPECT_EQ(QSize(image.width, image.height), size) << picture;
            if (image.page >= 1 && image.page <= perPage.size())
                ++perPage[image.page - 1];
        }
        return perPage;
    }

    QTemporaryDir dir;
    Answer answer = Answer::File;
    int prompts = 0;
    int documents = 0;
    QStringList promptTitles;

private:
    QString m_oldGraph;
};

class PrintoutFixture : public ::testing::Test, public PrintAnswers
{
protected:
    TestDatabase tdb;
    ScriptedMessages msgs;
};
