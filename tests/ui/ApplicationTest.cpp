// The program's own application class, under every window test, and what it
// does when handling an event runs out of memory.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QObject>
#include <QStyleFactory>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "Cp1251.h"
#include "FileDialogs.h"
#include "Icons.h"
#include "QtTestSupport.h"
#include "TempFolder.h"
#include "VelmoraApp.h"

namespace velmora {
namespace {

// Made before any test could make a plain QApplication.
class ProgramApplication : public ::testing::Environment {
 public:
  void SetUp() override {
    if (QApplication::instance() != nullptr) return;
    static int argc = 1;
    static char name[] = "velmora-tests";
    static char* argv[] = {name, nullptr};
    new VelmoraApplication(argc, argv);  // lives as long as the test program
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  }
};
[[maybe_unused]] ::testing::Environment* const kProgramApplication =
    ::testing::AddGlobalTestEnvironment(new ProgramApplication);

class RunsOutOfMemory : public QObject {
 public:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) throw std::bad_alloc();
    return QObject::event(event);
  }
};

TEST(Application, GivesUpAnEventThatRunsOutOfMemoryWithAMessage) {
  ASSERT_NE(dynamic_cast<VelmoraApplication*>(QApplication::instance()), nullptr);
  testing::ScriptedBoxes boxes;
  RunsOutOfMemory target;
  QEvent sent(QEvent::User);
  EXPECT_FALSE(QCoreApplication::sendEvent(&target, &sent));
  QCoreApplication::postEvent(&target, new QEvent(QEvent::User));  // from the event loop
  QCoreApplication::processEvents();
  ASSERT_EQ(boxes.boxes.size(), 2u);
  for (const BoxRequest& box : boxes.boxes) EXPECT_EQ(box.text, "Не хватило памяти: действие не выполнено."_w);
}

// As the program's start has it: decoded ahead on a thread of its own. This
// file's tests run first, before a window has built the icon.
TEST(Application, TheIconDecodedAheadHasEverySize) {
  PrepareIcon(128);
  std::vector<int> widths;
  for (const QSize& size : IconResource(128).availableSizes()) widths.push_back(size.width());
  std::sort(widths.begin(), widths.end());
  EXPECT_EQ(widths, (std::vector<int>{16, 32, 48, 64, 128, 256}));
}

QStringList ButtonTexts(const QWidget* dialog) {
  QStringList texts;
  for (const auto* box : dialog->findChildren<QDialogButtonBox*>())
    for (const QAbstractButton* button : box->buttons()) texts << button->text().remove(u'&');
  return texts;
}

// Qt's own texts, whatever the system's language: the save dialog the
// program opens, the standard buttons of Qt's own questions (the file
// dialog's among them; the program's boxes name their buttons themselves),
// and a field's context menu.
TEST(Application, QtsOwnDialogsAndMenusSpeakRussian) {
  const testing::TempFolder folder;
  QStringList saveButtons;
  // Cancels the save dialog once it is up.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    poll.stop();
    saveButtons = ButtonTexts(dialog);
    dialog->reject();
  });
  poll.start(10);
  const SaveFileRequest request{std::string("Сохранить таблицу"_w),
                                (folder.Path() / "table.csv").string(),
                                {{std::string("Таблица CSV"_w), "csv"}}};
  EXPECT_FALSE(FileDialogs::ChooseFileToSave(nullptr, request));
  EXPECT_TRUE(saveButtons.contains(QStringLiteral("Отмена"))) << saveButtons.join(u' ').toStdString();

  QWidget question;
  new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No, &question);
  const QStringList questionButtons = ButtonTexts(&question);
  EXPECT_TRUE(questionButtons.contains(QStringLiteral("Да"))) << questionButtons.join(u' ').toStdString();
  EXPECT_TRUE(questionButtons.contains(QStringLiteral("Нет"))) << questionButtons.join(u' ').toStdString();

  QLineEdit field(QStringLiteral("12.5"));
  const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
  QStringList items;
  for (const QAction* action : menu->actions()) items << action->text().remove(u'&').section(u'\t', 0, 0);
  EXPECT_TRUE(items.contains(QStringLiteral("Копировать"))) << items.join(u' ').toStdString();
}

}  // namespace
}  // namespace velmora
