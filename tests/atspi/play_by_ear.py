#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 zorbix
# SPDX-License-Identifier: GPL-3.0-or-later
"""Plays a whole two-player game of Rolla through AT-SPI, the client a screen reader uses on Linux,
with key presses and accessible actions alone: no pointer event. Both bonus rounds are played by
keys, Wak-A-Die by the notifications that tell where a die came up. It checks the roles, names,
states and actions the game shows, and the events it sends, on the way to the winner's box.

Run by scripts/test-screen-reader, which starts the game under Xvfb on a private D-Bus session with
the AT-SPI registry. Prints one line per check and ends with "N passed, N failed"."""

import os
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

# Seconds to wait before each step, as a player listening to the screen reader would (ROLLA_PACE);
# none by default.
PACE = float(os.environ.get("ROLLA_PACE", "0"))

passed = failed = 0
events = []  # (kind, role, name, detail1)
remarks = []  # (words, notification) for every notification shown


def check(ok, what):
    global passed, failed
    if ok:
        passed += 1
        print("ok  ", what, flush=True)
    else:
        failed += 1
        print("FAIL", what, flush=True)
    return ok


def pump(seconds=0.0):
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= end:
            return
        time.sleep(0.01)


def wait_for(predicate, timeout=20.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        pump()
        value = predicate()
        if value:
            return value
        time.sleep(0.02)
    return None


def on_event(event):
    try:
        role = event.source.getRole()
        name = event.source.name
    except Exception:
        role, name = None, ""
    events.append((event.type, role, name, event.detail1))
    if event.type == "object:state-changed:showing" and role == pyatspi.ROLE_NOTIFICATION and event.detail1 == 1:
        remarks.append((name, event.source))


def remarks_keep_their_words(count):
    """Whether the last `count` notifications still carry the words they were shown with: a screen
    reader reads the name when it comes to the event, which may be after the next remark."""
    def name(obj):
        try:
            return obj.name
        except Exception:
            return None
    kept = remarks[-count:]
    return len(kept) == count and all(name(source) == words for words, source in kept)


def loose_labels(root):
    """The labels under `root` with no relation, as a screen reader reads them with their window."""
    def match(obj):
        try:
            return obj.getRole() == pyatspi.ROLE_LABEL and not obj.getRelationSet() and bool(obj.name)
        except Exception:
            return False
    return [obj.name for obj in pyatspi.findAllDescendants(root, match)]


def said():
    """What the game announced: the notifications shown, in order."""
    return [name for kind, role, name, detail in events
            if kind == "object:state-changed:showing" and role == pyatspi.ROLE_NOTIFICATION and detail == 1]


def find(root, role=None, name=None, showing=False):
    def match(obj):
        try:
            if role is not None and obj.getRole() != role:
                return False
            if name is not None and (obj.name if not callable(name) else None) != name and not (
                    callable(name) and name(obj.name)):
                return False
            if showing and not obj.getState().contains(pyatspi.STATE_SHOWING):
                return False
            return True
        except Exception:
            return False
    return pyatspi.findDescendant(root, match, True) if root else None


def actions(obj):
    try:
        action = obj.queryAction()
        return [action.getName(i) for i in range(action.nActions)]
    except NotImplementedError:
        return []


def act(obj, name):
    action = obj.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == name:
            started = time.monotonic()
            action.doAction(i)
            return time.monotonic() - started
    raise RuntimeError("%s has no action %s" % (obj.name, name))


def has(obj, state):
    return obj.getState().contains(state)


def key(sym, control=False, alt=False):
    """A key press and release through the AT-SPI registry's synthesizer (XTest)."""
    registry = pyatspi.Registry
    if control:
        registry.generateKeyboardEvent(37, None, pyatspi.KEY_PRESS)  # Control_L
    if alt:
        registry.generateKeyboardEvent(64, None, pyatspi.KEY_PRESS)  # Alt_L
    registry.generateKeyboardEvent(sym, None, pyatspi.KEY_SYM)
    if alt:
        registry.generateKeyboardEvent(64, None, pyatspi.KEY_RELEASE)
    if control:
        registry.generateKeyboardEvent(37, None, pyatspi.KEY_RELEASE)
    pump(0.05)


KEY_UP, KEY_DOWN, KEY_HOME, KEY_RETURN = 0xff52, 0xff54, 0xff50, 0xff0d


def heard(prefix, since, timeout=5):
    """The notifications said since `since` (an index into said()) that start with `prefix`."""
    return wait_for(lambda: [s for s in said()[since:] if s.startswith(prefix)], timeout)


def application():
    def found():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "Rolla":
                return app
        return None
    return wait_for(found, 30)


def window(app, title, role=None):
    def found():
        for i in range(app.childCount):
            w = app.getChildAtIndex(i)
            if w is not None and w.name == title and (role is None or w.getRole() == role):
                return w
        return None
    return found()


def message_box(app, text=None):
    """A message box that is up: (box, its text labels)."""
    for i in range(app.childCount):
        try:
            w = app.getChildAtIndex(i)
            if w is None or w.getRole() != pyatspi.ROLE_ALERT:
                continue
            if not has(w, pyatspi.STATE_SHOWING) and not has(w, pyatspi.STATE_VISIBLE):
                continue
            texts = [o.name or "" for o in pyatspi.findAllDescendants(w, lambda o: o and o.getRole() == pyatspi.ROLE_LABEL)]
        except Exception:  # a box that went away while it was read
            continue
        if text is None or any(text in t for t in texts):
            return w, texts
    return None


def press_button(root, name):
    button = find(root, pyatspi.ROLE_PUSH_BUTTON, name)
    if not button:
        raise RuntimeError("no button " + name)
    act(button, "Press")


def faces(table):
    """The dice as their descriptions tell them: [(face, held)]."""
    result = []
    for i in range(5):
        die = find(table, pyatspi.ROLE_CHECK_BOX, "Die %d" % (i + 1))
        text = die.description
        face = int(text.split()[1].rstrip(",")) if text.startswith("Shows") else 0
        result.append((face, has(die, pyatspi.STATE_CHECKED), text.endswith(", held")))
    return result


def main():
    pyatspi.Registry.registerEventListener(on_event, "object:state-changed", "object:property-change",
                                           "object:children-changed", "window")
    app = application()
    if not check(app is not None, "the game is on the AT-SPI bus"):
        return
    main_window = wait_for(lambda: window(app, "Rolla", pyatspi.ROLE_FRAME))
    check(main_window is not None, "its window is a frame named Rolla")
    table = find(main_window, name="Game table")

    # Roles, names, states and actions of the table.
    for i in range(1, 6):
        die = find(table, name="Die %d" % i)
        check(die is not None and die.getRole() == pyatspi.ROLE_CHECK_BOX, "Die %d is a check box" % i)
        check("Toggle" in actions(die) and not has(die, pyatspi.STATE_CHECKED), "Die %d: Toggle, not checked" % i)
        check(has(die, pyatspi.STATE_FOCUSABLE), "Die %d takes the focus" % i)
    cup = find(table, name="Dice cup")
    check(cup is not None and cup.getRole() == pyatspi.ROLE_PUSH_BUTTON and "Press" in actions(cup),
          "the dice cup is a push button with Press")
    scoring = find(table, pyatspi.ROLE_COMBO_BOX)
    check(scoring is not None and scoring.name == "Scoring Options", "the drop-down is named Scoring Options")
    labels = [r.getTarget(0).name for r in scoring.getRelationSet()
              if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
    check(labels == ["Scoring Options:"], "it is labelled by Scoring Options:")
    board = find(table, pyatspi.ROLE_STATUS_BAR)
    check(board is not None and board.description == "Message board", "the message board is the status bar")
    voice = find(board, pyatspi.ROLE_NOTIFICATION)
    check(voice is not None, "announcements are notifications inside it")
    end_turn = find(table, pyatspi.ROLE_PUSH_BUTTON, "End Turn")
    check(end_turn is not None and "Press" in actions(end_turn), "End Turn is a push button with Press")

    # Game, New returns at once; the roster comes up.
    new = find(main_window, name="New")
    spent = act(new, "Press")
    check(spent < 2.0, "Game, New returns to the caller at once (%.2f s)" % spent)
    roster = wait_for(lambda: window(app, "Rolla: Who's gonna play?"))
    if not check(roster is not None, "the roster comes up"):
        return
    field = find(roster, pyatspi.ROLE_COMBO_BOX)
    check(field is not None and field.name == "Player name", "the roster's field is named Player name")
    players = find(roster, pyatspi.ROLE_LIST, "Players in this game") or find(roster, name="Players in this game")
    text = find(field, pyatspi.ROLE_TEXT)
    wait_for(lambda: has(text, pyatspi.STATE_FOCUSED), 5)
    check(has(text, pyatspi.STATE_FOCUSED), "the name field has the focus")
    for letter in "Ann":
        key(ord(letter))
    wait_for(lambda: text.queryText().getText(0, -1) == "Ann", 5)
    check(text.queryText().getText(0, -1) == "Ann", "typing puts Ann in the field")
    del events[:]
    before = len(said())
    press_button(roster, "Add to game")
    added = wait_for(lambda: [e for e in events if e[0].startswith("object:children-changed:add") and e[2] == "Players in this game"], 5)
    check(bool(added), "the list of players tells that Ann joined")
    check(bool(heard("Ann joins the game. 1 player.", before)), "the roster says: Ann joins the game. 1 player.")
    # The name taken stays selected, so typing the next one replaces it; Alt+A seats it.
    for letter in "Bob":
        key(ord(letter))
    wait_for(lambda: text.queryText().getText(0, -1) == "Bob", 5)
    check(text.queryText().getText(0, -1) == "Bob", "typing Bob replaces Ann in the field")
    before = len(said())
    key(ord("a"), alt=True)
    check(bool(heard("Bob joins the game. 2 players.", before)), "Alt+A seats Bob, and the roster says so")
    check(remarks_keep_their_words(2), "Ann's and Bob's joining are two notifications that keep their words")
    press_button(roster, "Accecpt Player List")
    started = wait_for(lambda: "Ann's turn. Total: 0" in said(), 10)
    check(bool(started), "the game says: Ann's turn. Total: 0")

    # Sound On/Off: a menu item with its place in the Game menu (a zombie to a screen reader
    # otherwise), checked while the sound is on, toggled through the entry; its new state is heard.
    sound = find(main_window, name="Sound On/Off")
    check(sound is not None and sound.getRole() in (pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM)
          and has(sound, pyatspi.STATE_CHECKED), "Sound On/Off is a menu item, checked")
    parent = sound.parent if sound is not None else None
    index = sound.getIndexInParent() if sound is not None else -1
    check(parent is not None and index >= 0 and parent.getChildAtIndex(index).name == "Sound On/Off",
          "Sound On/Off has its place in its menu: index %d" % index)
    for expect, words in ((0, "Sound off."), (1, "Sound on.")):
        del events[:]
        before = len(said())
        act(sound, "Toggle")
        got = wait_for(lambda: [e for e in events if e[0] == "object:state-changed:checked" and e[2] == "Sound On/Off"], 5)
        check(got and got[-1][3] == expect and has(sound, pyatspi.STATE_CHECKED) == bool(expect),
              "Toggle on Sound On/Off tells its mark: %d" % expect)
        check(bool(heard(words, before)), "and says: %s" % words)
    check(remarks_keep_their_words(2), "Sound off. and Sound on. are two notifications that keep their words")

    play_whole_game(app, main_window, table, scoring, end_turn, cup)
    print("%d passed, %d failed" % (passed, failed))


CATEGORIES = ["Ones", "Twos", "Threes", "Fours", "Fives", "Sixes", "Three-Of-A-Kind", "Four-Of-A-Kind",
              "Full House", "Wak-A-Die", "Pop Quiz", "Rolla", "Chance"]


def offered(scoring):
    entries = scoring.getChildAtIndex(0)
    return [entries.getChildAtIndex(i) for i in range(entries.childCount)]


def shake(table, cup, number):
    pump(PACE)
    before = len(said())
    if number % 2:
        key(ord("r"), control=True)
        how = "Ctrl+R"
    else:
        act(cup, "Press")
        how = "the dice cup's Press"
    result = wait_for(lambda: [s for s in said()[before:] if s.startswith("Let's see what we have here...")], 15)
    check(bool(result), "shake %d by %s is announced: %s" % (number, how, result[-1] if result else None))
    return result[-1] if result else ""


def hold_best(table, shake_number):
    pump(PACE)
    dice = faces(table)
    counts = {}
    for face, _, _ in dice:
        counts[face] = counts.get(face, 0) + 1
    best = max(counts, key=lambda f: (counts[f], f))
    for i, (face, checked, held) in enumerate(dice):
        want = face == best
        if checked != want:
            before = len(said())
            if (i + shake_number) % 3 == 0:
                act(find(table, pyatspi.ROLE_CHECK_BOX, "Die %d" % (i + 1)), "Toggle")
            else:
                key(ord(str(i + 1)))
            word = "held" if want else "free"
            told = wait_for(lambda: [s for s in said()[before:] if s.startswith("Die %d %s." % (i + 1, word))], 5)
            check(bool(told), "die %d %s, and said so" % (i + 1, word))
    dice = faces(table)
    check(all(checked == held for _, checked, held in dice), "checked states match the holds")
    return dice


def pick(scoring, dice):
    open_rows = [e.name for e in offered(scoring)]
    counts = sorted((sum(1 for f, _, _ in dice if f == face) for face in range(1, 7)), reverse=True)
    for want, ok in (("Four-Of-A-Kind", counts[0] >= 4), ("Three-Of-A-Kind", counts[0] >= 3),
                     ("Full House", counts[0] >= 2)):
        if want in open_rows and ok:
            return want
    for row in open_rows:
        if row not in ("Three-Of-A-Kind", "Four-Of-A-Kind", "Full House"):
            return row
    return open_rows[0]


def play_bonus(app, category, start):
    """Plays the bonus round of `category`; `start` indexes the first notification of the round."""
    if category == "Wak-A-Die":
        # The window stays loaded between rounds: it is up once it shows.
        wak = wait_for(lambda: (lambda w: w if w is not None and has(w, pyatspi.STATE_SHOWING) else None)(
            window(app, "Wak-A-Die")), 10)
        check(wak is not None, "Wak-A-Die comes up")
        keys = 0
        seen = start
        end = time.monotonic() + 20
        # A die coming up is heard ("Three up, left."); its number of pips is the key that hits it.
        while time.monotonic() < end and window(app, "Wak-A-Die") and has(wak, pyatspi.STATE_SHOWING):
            pump(0.05)
            news = said()[seen:]
            seen += len(news)
            for words in news:
                for face, sym in (("Three", "3"), ("Five", "5")):
                    if words.startswith(face + " up") or (" %s up" % face) in words or words.startswith(face + " jumps"):
                        pump(PACE / 3)
                        key(ord(sym))
                        keys += 1
        hits = [s for s in said()[start:] if s.startswith("Hit! Round: ")]
        check(keys > 0 and hits, "Wak-A-Die played by its keys: %d keys, %s" % (keys, hits[-1] if hits else "no hit"))
    elif category == "Pop Quiz":
        quiz = wait_for(lambda: (lambda w: w if w is not None and has(w, pyatspi.STATE_SHOWING) else None)(
            window(app, "Pop Quiz - Did u study?")), 10)
        check(quiz is not None, "Pop Quiz comes up")
        question = pyatspi.findDescendant(
            quiz, lambda o: o.getRole() == pyatspi.ROLE_LABEL and o.description == "Question", True)
        check(question is not None and [r.getRelationType() for r in question.getRelationSet()]
              == [pyatspi.RELATION_LABEL_FOR], "the question labels the quiz's voice")
        check(question is not None and question.name not in loose_labels(quiz),
              "no loose label repeats the question when the window is read: %s" % loose_labels(quiz))
        answered = 0
        end = time.monotonic() + 90
        while time.monotonic() < end:
            box = message_box(app)
            if box:
                pump(PACE / 2)
                key(KEY_RETURN)  # OK, the box's one button
                wait_for(lambda: not message_box(app), 5)
                continue
            if not window(app, "Pop Quiz - Did u study?") or not has(quiz, pyatspi.STATE_SHOWING):
                break
            if answered < 10:
                pump(PACE)
                before = len(said())
                key(KEY_RETURN)  # the answer that has the focus
                answered += 1
                wait_for(lambda: message_box(app) or len(said()) > before
                         or not has(quiz, pyatspi.STATE_SHOWING), 5)
            pump(0.1)
        check(answered == 10, "ten questions answered by Enter: %d" % answered)
        questions = [s for s in said()[start:] if " Answer 1: " in s and " Answer 3: " in s]
        check(len(questions) == 10, "each question was said once with its answers: %d" % len(questions))


def pick_by_arrows(scoring, category):
    """Picks the row on the closed list by Home and Down, as a player without a pointer does, and
    returns what was heard for it."""
    rows = [e.name for e in offered(scoring)]
    scoring.queryComponent().grabFocus()
    wait_for(lambda: has(scoring, pyatspi.STATE_FOCUSED), 5)
    before = len(said())
    key(KEY_HOME)
    for _ in range(rows.index(category)):
        # At a player's pace: Orca drops a notification whose words have changed again by the time
        # it comes to read them.
        pump(max(0.05, PACE / 3))
        key(KEY_DOWN)
    return heard(category + ": ", before)


def play_whole_game(app, main_window, table, scoring, end_turn, cup):
    names = ["Ann", "Bob"]
    used = {name: set() for name in names}
    bonus = {name: [] for name in names}
    turn = 0
    player = "Ann"
    while turn < 120:
        turn += 1
        for number in (1, 2, 3):
            announced = shake(table, cup, number)
            dice = faces(table)
            words = ", ".join("%d held" % f if held else "%d" % f for f, _, held in dice)
            check(announced.startswith("Let's see what we have here... " + words + ". Rolls Left: %d" % (3 - number)),
                  "the announcement tells the faces and the shakes left")
            if number < 3:
                dice = hold_best(table, number)
        pump(PACE)
        category = pick(scoring, dice)
        told = pick_by_arrows(scoring, category)
        check(bool(told) and "if booked now" in told[-1] and scoring.name == "Scoring Options",
              "%s picked by arrows on the closed list, heard: %s" % (category, told[-1] if told else None))
        before = len(said())
        pump(PACE)
        key(ord("n"), alt=True)  # End Turn
        play_bonus(app, category, before)
        booked = wait_for(lambda: [s for s in said()[before:] if s.startswith(category + ": ")
                                   or s.startswith(category + " stays open: ")], 30)
        check(bool(booked), "booking told: %s" % (booked[-1] if booked else None))
        if booked and category in ("Wak-A-Die", "Pop Quiz"):
            bonus[player].append(booked[-1])
        # The next player's turn, not a booking that leaves a total of 0, lets the next shake go.
        nxt = wait_for(lambda: message_box(app, "wins!")
                       or [s for s in said()[before:] if "'s turn. Total: " in s], 15)
        if booked and not booked[-1].startswith(category + " stays open: "):
            used[player].add((turn, category))
        if message_box(app, "wins!"):
            break
        turns = [s for s in said()[before:] if "'s turn. Total: " in s]
        if turns:
            player = turns[-1].split("'s turn.")[0]
    winner = wait_for(lambda: message_box(app, "wins! Haha, sweet victory!"), 15)
    check(winner is not None, "the winner's box comes up: %s (%d turns)" % (winner[1] if winner else None, turn))
    if winner:
        # A listener hears the box out before closing it, and the last words after it.
        pump(PACE)
        before = len(said())
        press_button(winner[0], "OK")
        # The table shows the next turn's board, as the layout has it: the game says it is over.
        over = wait_for(lambda: [s for s in said()[before:] if s.startswith("Game over: ") and " wins with " in s], 15)
        check(bool(over) and "F5 plays again with the same players" in over[0],
              "the end of the game was said, with the key that plays again: %r" % (over[:1],))
        pump(PACE)
    rows_used = sum(len(rows) for rows in used.values())
    check(rows_used == len(names) * len(CATEGORIES), "every row of both players used: %d" % rows_used)
    wak_points = [int(b.split(": ")[1].split(" ")[0]) for name in names for b in bonus[name] if b.startswith("Wak-A-Die: ")]
    check(len(wak_points) == 2 and all(p > 0 for p in wak_points), "both Wak-A-Die rounds won points by keys: %s" % wak_points)


if __name__ == "__main__":
    try:
        main()
    except Exception as error:  # a crash of the script is a failure, not a pass
        import traceback
        traceback.print_exc()
        check(False, "the script ran through: %r" % (error,))
        print("%d passed, %d failed" % (passed, failed))
    sys.exit(1 if failed or not passed else 0)
