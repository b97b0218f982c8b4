// The message loop: window-procedure hooks, posted and sent messages,
// timers, modal forms, synchronised calls from threads, and objects freed
// inside their own handlers.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "host/support/HostFixture.h"
#include "quorvelkit/classes/Thread.h"
#include "quorvelkit/controls/Timer.h"

namespace qk::test {
namespace {

class LoopTest : public HostTest {
 protected:
  TForm* form = NewForm();
};

TEST_F(LoopTest, HooksChainInHookingOrderAndSurviveRemovalOutOfOrder) {
  std::vector<std::string> log;
  auto hook = [&](const std::string& name) {
    return form->HookWindowProc([&log, name](TMessage& m, const TWndMethod& previous) {
      if (m.Msg == WM_USER) log.push_back(name + ">");
      previous(m);
      if (m.Msg == WM_USER) {
        log.push_back("<" + name);
        m.Result += 1;
      }
    });
  };
  form->OnClick = nullptr;
  int a = hook("a");
  int b = hook("b");
  int c = hook("c");
  EXPECT_EQ(SendMessage(form->Handle(), WM_USER), 3);
  EXPECT_EQ(log, (std::vector<std::string>{"c>", "b>", "a>", "<a", "<b", "<c"}));
  log.clear();
  form->UnhookWindowProc(b);  // out of order: a and c stay chained
  EXPECT_EQ(SendMessage(form->Handle(), WM_USER), 2);
  EXPECT_EQ(log, (std::vector<std::string>{"c>", "a>", "<a", "<c"}));
  form->UnhookWindowProc(c);
  form->UnhookWindowProc(a);
  log.clear();
  EXPECT_EQ(SendMessage(form->Handle(), WM_USER), 0);
  EXPECT_TRUE(log.empty());
}

TEST_F(LoopTest, HooksSeePlatformMessagesAndCanChangeTheirAnswer) {
  int id = form->HookWindowProc([](TMessage& m, const TWndMethod& previous) {
    previous(m);
    if (m.Msg == WM_NCHITTEST && m.Result == HTCLIENT) m.Result = HTCAPTION;
  });
  Headless().SetWindowHitTest(form->WindowHandle(), true);
  EXPECT_EQ(Headless().HitTest(form->WindowHandle(), Center(form)), HTCAPTION);
  form->UnhookWindowProc(id);
  EXPECT_EQ(Headless().HitTest(form->WindowHandle(), Center(form)), HTCLIENT);
}

TEST_F(LoopTest, MainWindowHooksRunInOrderUntilOneHandles) {
  std::vector<int> seen;
  int first = Application->HookMainWindow([&](TMessage& m) {
    seen.push_back(1);
    return m.Msg == WM_USER + 1;
  });
  int second = Application->HookMainWindow([&](TMessage&) {
    seen.push_back(2);
    return false;
  });
  PostMessage(Application->Handle(), WM_USER + 1);
  PostMessage(Application->Handle(), WM_USER + 2);
  Flush();
  EXPECT_EQ(seen, (std::vector<int>{1, 1, 2}));
  Application->UnhookMainWindow(first);
  Application->UnhookMainWindow(second);
}

TEST_F(LoopTest, PostedMessagesToDestroyedControlsAreDropped) {
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  int seen = 0;
  edit->WindowProc = [&, edit](TMessage& m) {
    if (m.Msg == WM_USER) ++seen;
    edit->WndProc(m);
  };
  HWND h = edit->Handle();
  PostMessage(h, WM_USER);
  Flush();
  EXPECT_EQ(seen, 1);
  PostMessage(h, WM_USER);
  delete edit;
  Flush();  // dropped, no crash
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(SendMessage(h, WM_USER), 0);
  EXPECT_EQ(FindControl(h), nullptr);
}

TEST_F(LoopTest, HandlesFindTheLiveControlsWhileOthersComeAndGoInAnyOrder) {
  // A few dozen live controls whose handles spread over many hundreds, freed
  // in a scattered order: old and new handles meet in the same places of
  // the handle table, and gaps open between them.
  std::vector<TControl*> live;
  std::vector<HWND> gone;
  for (std::size_t round = 0; round < 60; ++round) {
    for (int i = 0; i < 12; ++i)
      live.push_back(round % 2 ? static_cast<TControl*>(new TLabel(nullptr)) : new TPanel(nullptr));
    for (std::size_t i = live.size(); i-- > 0 && live.size() > 20;) {
      if ((i * 7 + round) % 3 != 0) {
        gone.push_back(live[i]->Handle());
        delete live[i];
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
    for (TControl* c : live) ASSERT_EQ(FindControl(c->Handle()), c);
    for (HWND h : gone) ASSERT_EQ(FindControl(h), nullptr);
  }
  EXPECT_EQ(FindControl(0), nullptr);
  for (TControl* c : live) delete c;
  for (HWND h : gone) EXPECT_EQ(FindControl(h), nullptr);
}

TEST_F(LoopTest, MessagesPostedFromOtherThreadsArrive) {
  std::atomic<int> seen{0};
  form->WindowProc = [&](TMessage& m) {
    if (m.Msg == WM_USER) ++seen;
    form->WndProc(m);
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([h = form->Handle()] {
      for (int i = 0; i < 50; ++i) PostMessage(h, WM_USER);
    });
  for (auto& t : threads) t.join();
  Flush();
  EXPECT_EQ(seen.load(), 200);
}

TEST_F(LoopTest, TimersFireOnTheSteppedClockAndMayFreeThemselves) {
  auto* timer = new TTimer(form);
  timer->SetInterval(100);
  int ticks = 0;
  timer->SetOnTimer([&](TObject* sender) {
    if (++ticks == 3) delete static_cast<TTimer*>(sender);
  });
  Flush();
  EXPECT_EQ(ticks, 0);
  for (int i = 0; i < 10; ++i) {
    Headless().AdvanceClock(100);
    Flush();
  }
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(form->ComponentCount(), 0);
}

TEST_F(LoopTest, ModalFormRunsItsLoopWithTimersStillFiring) {
  TForm dialog(nullptr);
  auto* timer = new TTimer(&dialog);
  timer->SetInterval(50);
  int ticks = 0;
  // The main form's timer keeps ticking while the dialog is modal.
  auto* mainTimer = new TTimer(form);
  mainTimer->SetInterval(20);
  int mainTicks = 0;
  mainTimer->SetOnTimer([&](TObject*) { ++mainTicks; });
  timer->SetOnTimer([&](TObject*) {
    if (++ticks == 4) dialog.SetModalResult(mrOk);
  });
  EXPECT_FALSE(form->Enabled() == false);
  bool disabledDuring = false;
  dialog.OnShow = [&](TObject*) { disabledDuring = !form->Enabled(); };
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_EQ(ticks, 4);
  EXPECT_GE(mainTicks, 9);
  EXPECT_TRUE(disabledDuring);
  EXPECT_TRUE(form->Enabled());
  EXPECT_FALSE(dialog.Visible());
}

TEST_F(LoopTest, ModalButtonsSetTheResultAndClosingCancels) {
  TForm dialog(nullptr);
  dialog.SetBounds(200, 200, 200, 100);
  auto* ok = new TButton(&dialog);
  ok->SetParent(&dialog);
  ok->SetModalResult(mrOk);
  ok->SetDefault(true);
  int step = 0;
  Headless().SetIdleHandler([&] {
    if (!dialog.Visible()) return false;
    if (step++ == 0) {
      Headless().PressKey(VK_RETURN);
      return true;
    }
    return false;
  });
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  step = 0;
  Headless().SetIdleHandler([&] {
    if (!dialog.Visible() || step++) return false;
    Headless().CloseWindow(dialog.WindowHandle());
    return true;
  });
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
  Headless().SetIdleHandler(nullptr);
}

TEST_F(LoopTest, SynchronizeRunsWhileAModalDialogWaits) {
  TForm dialog(nullptr);
  std::atomic<bool> ran{false};
  std::thread worker;
  dialog.OnShow = [&](TObject*) {
    worker = std::thread([&] {
      TThread::Synchronize(nullptr, [&] {
        ran = true;
        dialog.SetModalResult(mrYes);
      });
    });
  };
  EXPECT_EQ(dialog.ShowModal(), mrYes);
  worker.join();
  EXPECT_TRUE(ran);
}

TEST_F(LoopTest, AFormClosedWithFreeIsReleasedAfterItsHandlers) {
  auto* other = new TForm(nullptr);
  other->Show();
  other->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
  HWND h = other->Handle();
  other->Close();
  EXPECT_NE(FindControl(h), nullptr);  // still alive inside the handler's loop pass
  Flush();
  EXPECT_EQ(FindControl(h), nullptr);
}

TEST_F(LoopTest, AWaitThatCanNeverEndIsReportedNotHung) {
  Headless().SetIdleHandler(nullptr);
  Headless().SetStallLimit(50);
  TForm dialog(nullptr);
  // No timer, no input, no thread: the stepped clock cannot help.
  EXPECT_THROW(dialog.ShowModal(), EInvalidOperation);
}

// Deferred calls run from the loop after the message being handled, in
// order (calls they queue wait for the next round), and are dropped when
// their target went first.
TEST_F(LoopTest, DeferredCallsRunAfterTheCurrentMessageUnlessTheirTargetWent) {
  std::vector<std::string> log;
  auto* doomed = new TTimer(form);
  form->OnClick = [&](TObject*) {
    Application->QueueDeferredCall(form, [&] {
      log.push_back("first");
      Application->QueueDeferredCall(nullptr, [&] { log.push_back("queued by first"); });
    });
    Application->QueueDeferredCall(doomed, [&] { log.push_back("doomed"); });
    Application->QueueDeferredCall(nullptr, [&] { log.push_back("second"); });
    Free(doomed);
    log.push_back("handler done");
  };
  PostMessage(form->Handle(), WM_LBUTTONDOWN, 0, MakeLParam(5, 5));
  PostMessage(form->Handle(), WM_LBUTTONUP, 0, MakeLParam(5, 5));
  Flush();
  EXPECT_EQ(log, (std::vector<std::string>{"handler done", "first", "second", "queued by first"}));
}

// A platform whose Wake blocks until released, so a test can hold a wake
// in flight while the platform is being replaced, as a timer or thread
// does when the host goes at exit.
class TLatchedWakePlatform : public TNullPlatform {
 public:
  void Wake() override {
    std::unique_lock lock(m_mutex);
    m_inWake = true;
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return m_released; });
    m_inWake = false;
    m_wakeReturned = true;
  }
  void WaitUntilInWake() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_inWake; });
  }
  void Release() {
    std::lock_guard lock(m_mutex);
    m_released = true;
    m_changed.notify_all();
  }
  bool WakeReturned() {
    std::lock_guard lock(m_mutex);
    return m_wakeReturned;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_inWake = false, m_released = false, m_wakeReturned = false;
};

TEST(PlatformWake, ReplacingThePlatformWaitsForWakesInFlight) {
  auto latched = std::make_unique<TLatchedWakePlatform>();
  TPlatform* previous = SetPlatform(latched.get());
  std::thread worker([] { WakePlatform(); });
  latched->WaitUntilInWake();

  // Uninstalling must not return while the worker is inside Wake: the
  // platform is destroyed right after, as THost destroys its backend.
  std::mutex m;
  std::condition_variable cv;
  bool uninstalled = false;
  std::thread host([&] {
    SetPlatform(previous);
    std::lock_guard lock(m);
    uninstalled = true;
    cv.notify_all();
  });
  {
    std::unique_lock lock(m);
    EXPECT_FALSE(cv.wait_for(lock, std::chrono::milliseconds(100), [&] { return uninstalled; }))
        << "the platform was uninstalled while a wake was still inside it";
  }
  latched->Release();
  host.join();
  worker.join();
  EXPECT_TRUE(uninstalled);
  EXPECT_TRUE(latched->WakeReturned());
  latched.reset();
  WakePlatform();  // reaches the platform installed now, not the destroyed one
}

}  // namespace
}  // namespace qk::test
