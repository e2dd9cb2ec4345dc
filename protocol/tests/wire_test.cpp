// The numbers on the wire stay the ones the peers expect: a program built
// from an older tree (or the original driver) must still understand them.
#include <protocol/video_window_messages.h>
#include <protocol/window_commands.h>

#include <gtest/gtest.h>

namespace {

using namespace protocol;

// Compares the named constants of both headers with their numbers spelled out a second time. A
// constant edited by mistake still compiles in every program built from the headers, so only the
// second copy shows the change.
TEST(Wire, CommandAndMessageNumbers) {
  struct Row {
    const char* name;
    // Plain unsigned holds both the WORD command ids and the UINT messages, so one table serves
    // both headers.
    unsigned value, wire;
  };
  // The last column must stay a literal: writing the constant there would compare it with itself.
  // A constant added to a header is checked only once it has a row here.
  const Row rows[] = {
      {"CMD_SNAPSHOT_BUTTON", CMD_SNAPSHOT_BUTTON, 119},
      {"CMD_SIZE_160X120", CMD_SIZE_160X120, 20001},
      {"CMD_SIZE_240X180", CMD_SIZE_240X180, 20002},
      {"CMD_SIZE_320X240", CMD_SIZE_320X240, 20003},
      {"CMD_SIZE_640X480", CMD_SIZE_640X480, 20004},
      {"CMD_ABOUT", CMD_ABOUT, 20006},
      {"CMD_MODE_BUTTON_1", CMD_MODE_BUTTON_1, 20011},
      {"CMD_MODE_BUTTON_2", CMD_MODE_BUTTON_2, 20012},
      {"CMD_MODE_BUTTON_3", CMD_MODE_BUTTON_3, 20013},
      {"CMD_EXIT", CMD_EXIT, 20020},
      {"CMD_CONFIGURE", CMD_CONFIGURE, 20035},
      {"CMD_RESTORE_SIZE", CMD_RESTORE_SIZE, 20037},
      {"CMD_CHANNEL_UP", CMD_CHANNEL_UP, 20050},
      {"CMD_CHANNEL_DOWN", CMD_CHANNEL_DOWN, 20051},
      {"CMD_VOLUME_UP", CMD_VOLUME_UP, 20052},
      {"CMD_VOLUME_DOWN", CMD_VOLUME_DOWN, 20053},
      {"CMD_NEXT_ENABLED", CMD_NEXT_ENABLED, 20054},
      {"CMD_PREV_ENABLED", CMD_PREV_ENABLED, 20055},
      {"CMD_TOGGLE_ENABLED", CMD_TOGGLE_ENABLED, 20056},
      {"CMD_SCAN_CHANNELS", CMD_SCAN_CHANNELS, 20059},
      {"CMD_PICTURE_DIALOG", CMD_PICTURE_DIALOG, 20060},
      {"CMD_USER_WINDOW_1", CMD_USER_WINDOW_1, 20061},
      {"CMD_USER_WINDOW_2", CMD_USER_WINDOW_2, 20062},
      {"CMD_USER_WINDOW_3", CMD_USER_WINDOW_3, 20063},
      {"CMD_SET_VOLUME", CMD_SET_VOLUME, 20100},
      {"CMD_SET_CHANNEL", CMD_SET_CHANNEL, 20101},
      {"CMD_SET_BRIGHTNESS", CMD_SET_BRIGHTNESS, 20102},
      {"CMD_SET_CONTRAST", CMD_SET_CONTRAST, 20103},
      {"CMD_SET_COLORTEMP", CMD_SET_COLORTEMP, 20105},
      {"CMD_SET_COLOR", CMD_SET_COLOR, 20107},
      {"CMD_MOVE_ABOVE", CMD_MOVE_ABOVE, 20108},
      {"CMD_RESIZE", CMD_RESIZE, 20109},
      {"CMD_SET_MODE_1", CMD_SET_MODE_1, 20110},
      {"CMD_SNAPSHOT", CMD_SNAPSHOT, 20111},
      {"CMD_MOVE", CMD_MOVE, 20112},
      {"VM_START", VM_START, 1027},
      {"VM_STOP", VM_STOP, 1028},
      {"VM_ABOUT_QUERY", VM_ABOUT_QUERY, 1031},
      {"VM_CONFIG_MODE", VM_CONFIG_MODE, 1035},
      {"VM_SNAPSHOT", VM_SNAPSHOT, 1041},
  };
  // EXPECT rather than ASSERT lets the loop go on, so one run lists each number that moved, by
  // name.
  for (const Row& r : rows) EXPECT_EQ(r.value, r.wire) << r.name;
}

TEST(Wire, PairsPutTheFirstNumberInTheHighWord) {
  struct Row {
    win::LONG a, b, wire;
  };
  // The value is a * 65536 + b: 160 * 65536 + 120 = 10485880. For -3 and -5 it is -196608 - 5 =
  // -196613, or 0xFFFCFFFB, whose high word reads -4. The row 0, -1 borrows in the same way and
  // gives -1, with both words -1.
  const Row rows[] = {
      {160, 120, 10485880},        // a size
      {100, 500, 100 * 65536 + 500},
      {-3, -5, -0x30005},          // a negative b borrows from a: words -4 and -5
      {-4, -5, -0x40005},
      {0, -1, -1},
      {-1, 0, -65536},
      {1024, 768, 0x04000300},
  };
  for (const Row& r : rows) EXPECT_EQ(pack_pair(r.a, r.b), r.wire) << r.a << ", " << r.b;
}

}  // namespace
