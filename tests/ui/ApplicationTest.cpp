// The program's own application class, under every window test, and what it
// does when handling an event runs out of memory.

#include <gtest/gtest.h>

#include <QEvent>
#include <QObject>
#include <QStyleFactory>
#include <new>

#include "Cp1251.h"
#include "QtTestSupport.h"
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

}  // namespace
}  // namespace velmora
