// A printout test: the destination prompt answers "Archivo" (or cancels) and the file chooser
// names a PDF in a temporary folder.
#pragma once

#include "declarations_fixture.h"
#include "platform/report/output_choice.h"
#include "platform/report/preview_window.h"
#include "runtime/report/askdia2.h"
#include "runtime/report/qv_askm_mod.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"
#include "support/pdf_tools.h"

#include <QComboBox>
#include <QImageReader>
#include <QPushButton>
#include <QTemporaryDir>

namespace declarations_test {

class PrintoutTest : public DeclarationsTest
{
protected:
    explicit PrintoutTest(const QString &fileName)
        : m_fileName(fileName)
    { }
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        pdf = dir.filePath(m_fileName);
        report::setFileChooser([this](const QString &) { return pdf; });
        qv_askm_mod::setDialogRunner([this](AskDia2 &dialog) {
            ++prompts;
            if (cancel) {
                dialog.AskBtn[1]->click();
                return;
            }
            ASSERT_FALSE(dialog.AskCombo.isEmpty());
            dialog.AskCombo[0]->setCurrentIndex(2); // "Archivo"
            dialog.AskBtn[0]->click();
        });
    }
    void TearDown() override
    {
        report::setFileChooser({});
        qv_askm_mod::setDialogRunner({});
        qv_stdfu_mod::SetGraphPath(QString());
        for (auto *w : report::PreviewWindow::openWindows())
            w->close();
    }

    // The program's own pictures folder, as an installation has it.
    static void usePicturesFolder() { qv_stdfu_mod::SetGraphPath(QStringLiteral(KOLVA_GRAPH_DIR)); }
    // Each page of the PDF, and only there, carries the named picture of the pictures folder.
    void expectPictureOnEveryPage(const char *picture)
    {
        const QSize size = QImageReader(QStringLiteral(KOLVA_GRAPH_DIR) + picture).size();
        ASSERT_TRUE(size.isValid()) << picture;
        const auto images = pdftools::images(pdf);
        ASSERT_EQ(images.size(), pdftools::pageCount(pdf));
        for (int i = 0; i < images.size(); ++i) {
            EXPECT_EQ(images[i].page, i + 1);
            EXPECT_EQ(QSize(images[i].width, images[i].height), size) << picture;
        }
    }

    QTemporaryDir dir;
    QString pdf;
    int prompts = 0;
    bool cancel = false;

private:
    QString m_fileName;
};

} // namespace declarations_test
