/*
 * Implements Lua's find, match, gmatch and gsub on PatternMatcher, so that the work of matching is
 * charged to the state's ScriptBounds. Find and Match share FindOrMatch, while Gmatch returns a
 * closure over GmatchNext, which keeps its place in an upvalue between calls. A search builds its
 * own matcher on the stack, tries MatchAt at rising offsets and asks Failed to tell an error from
 * a plain mismatch. Finish flushes the charge before a function returns its results. Offsets are
 * zero-based inside and become one-based positions when handed to the script.
 */
#include "game/script/ScriptPatternFunctions.h"

#include "game/script/ScriptBounds.h"
#include "game/script/ScriptPatterns.h"

#include <lua.hpp>

#include <cstring>
#include <string_view>

// Lua errors leave these functions by a long jump: nothing on their frames has a destructor.
namespace {

// gmatch's iterator keeps the subject, the pattern and the offset of the next try.
constexpr int IteratorSubject = 1;
constexpr int IteratorPattern = 2;
constexpr int IteratorOffset = 3;
// gsub's replacement argument.
constexpr int ReplacementArg = 3;

// Does not return, since luaL_error jumps out; the int result only lets callers write it as a
// return.
int RaiseFailure(lua_State* state, const PatternMatcher& matcher) {
    return luaL_error(state, "%s", PatternMatcher::Describe(matcher.GetFailure()));
}

// Charges what the matcher did; a spent budget ends the call.
void Finish(lua_State* state, PatternMatcher& matcher) {
    if (!matcher.Flush()) RaiseFailure(state, matcher);
}

std::string_view CheckPattern(lua_State* state, int arg) {
    size_t length = 0;
    const char* pattern = luaL_checklstring(state, arg, &length);
    const ScriptBounds* bounds = ScriptBounds::Of(state);
    // The cast is needed because Lua's message formatter takes %d but neither %u nor %zu. Without
    // bounds there is no length limit here.
    if (bounds && length > bounds->GetLimits().maxPatternLength)
        luaL_error(state, "pattern longer than %d bytes",
                   int(bounds->GetLimits().maxPatternLength));
    return {pattern, length};
}

// A position from the end when negative, clamped to the subject.
size_t StartOffset(lua_Integer position, size_t length) {
    // For a subject of 5 bytes, 3 gives offset 2, -2 becomes 4 and gives 3, -9 becomes -3 and
    // gives 0, and 9 gives 5, where an empty match is still possible.
    if (position < 0) position += lua_Integer(length) + 1;
    if (position < 1) return 0;
    return size_t(position - 1) > length ? length : size_t(position - 1);
}

// One capture's value; without captures, index 0 is the whole match.
void PushCapture(lua_State* state, PatternMatcher& matcher, int index, std::string_view subject,
                 size_t start, size_t end) {
    // Checked first, because the code below trusts the index and the length. An index that passes
    // without captures stands for the whole match.
    if (!matcher.CheckCaptureValue(index)) RaiseFailure(state, matcher);
    if (index >= matcher.CaptureCount()) {
        lua_pushlstring(state, subject.data() + start, end - start);
        return;
    }
    const PatternMatcher::Capture& capture = matcher.GetCapture(index);
    if (capture.length == PatternMatcher::CapturePosition)
        lua_pushinteger(state, lua_Integer(matcher.CaptureOffset(index)) + 1);
    else
        lua_pushlstring(state, capture.start, size_t(capture.length));
}

// The captures, or the whole match when there are none and whole is set: their count.
int PushCaptures(lua_State* state, PatternMatcher& matcher, bool whole, std::string_view subject,
                 size_t start, size_t end) {
    const int count = matcher.CaptureCount() == 0 && whole ? 1 : matcher.CaptureCount();
    luaL_checkstack(state, count, "too many captures");
    for (int i = 0; i < count; ++i) PushCapture(state, matcher, i, subject, start, end);
    return count;
}

int FindOrMatch(lua_State* state, bool find) {
    size_t length = 0;
    const char* text = luaL_checklstring(state, 1, &length);
    const std::string_view subject(text, length);
    const std::string_view pattern = CheckPattern(state, 2);
    const size_t init = StartOffset(luaL_optinteger(state, 3, 1), length);
    PatternMatcher matcher(subject, pattern, ScriptBounds::Of(state));
    if (find && (lua_toboolean(state, 4) || !PatternMatcher::HasSpecials(pattern))) {
        const size_t at = matcher.FindPlain(init, pattern);
        // Flushed before the offset is looked at, so that a spent budget raises an error instead
        // of returning nil.
        Finish(state, matcher);
        if (at == std::string_view::npos) {
            lua_pushnil(state);
            return 1;
        }
        lua_pushinteger(state, lua_Integer(at) + 1);
        // The zero-based offset just past the match equals the one-based last position: b in abc
        // is at offset 1, so find returns 2 and 2.
        lua_pushinteger(state, lua_Integer(at + pattern.size()));
        return 2;
    }
    const bool anchored = matcher.TakeAnchor();
    size_t at = init;
    // The last try is at the offset equal to length, so an empty match at the end is found: for
    // abc the tries are 0 to 3. An anchored pattern gets only the try at init.
    do {
        if (matcher.MatchAt(at)) {
            Finish(state, matcher);
            const size_t end = matcher.End();
            if (!find) return PushCaptures(state, matcher, true, subject, at, end);
            lua_pushinteger(state, lua_Integer(at) + 1);
            lua_pushinteger(state, lua_Integer(end));
            return PushCaptures(state, matcher, false, subject, at, end) + 2;
        }
        if (matcher.Failed()) return RaiseFailure(state, matcher);
    } while (at++ < length && !anchored);
    Finish(state, matcher);
    lua_pushnil(state);
    return 1;
}

int Find(lua_State* state) {
    return FindOrMatch(state, true);
}

int Match(lua_State* state) {
    return FindOrMatch(state, false);
}

int GmatchNext(lua_State* state) {
    size_t length = 0;
    const char* text = lua_tolstring(state, lua_upvalueindex(IteratorSubject), &length);
    const std::string_view subject(text, length);
    size_t patternLength = 0;
    const char* pattern = lua_tolstring(state, lua_upvalueindex(IteratorPattern), &patternLength);
    PatternMatcher matcher(subject, {pattern, patternLength}, ScriptBounds::Of(state));
    for (auto at = size_t(lua_tointeger(state, lua_upvalueindex(IteratorOffset))); at <= length;
         ++at) {
        if (matcher.MatchAt(at)) {
            Finish(state, matcher);
            const size_t end = matcher.End();
            // After an empty match the next try starts a byte further on.
            lua_pushinteger(state, lua_Integer(end == at ? end + 1 : end));
            // Takes the new offset off the stack before the captures are pushed. For ab and an
            // empty pattern the stored offsets are 1, 2 and 3; 3 is past the length, so the fourth
            // call returns nothing and a for loop ends.
            lua_replace(state, lua_upvalueindex(IteratorOffset));
            return PushCaptures(state, matcher, true, subject, at, end);
        }
        if (matcher.Failed()) return RaiseFailure(state, matcher);
    }
    Finish(state, matcher);
    return 0;
}

int Gmatch(lua_State* state) {
    luaL_checkstring(state, 1);
    CheckPattern(state, 2);
    // Drops extra arguments, so that the closure takes the subject, the pattern and offset 0 in
    // the order of the Iterator constants. The checks above have already turned numbers into
    // strings.
    lua_settop(state, 2);
    lua_pushinteger(state, 0);
    lua_pushcclosure(state, GmatchNext, 3);
    return 1;
}

// A replacement text: %0-%9 are the match and its captures, % before any other byte is that
// byte, and a % at the very end stands for a zero byte, as in 5.1.
void AddReplacementText(lua_State* state, luaL_Buffer& buffer, PatternMatcher& matcher,
                        std::string_view subject, size_t start, size_t end) {
    size_t length = 0;
    const char* text = lua_tolstring(state, ReplacementArg, &length);
    size_t i = 0;
    while (i < length) {
        const auto* escape = static_cast<const char*>(std::memchr(text + i, '%', length - i));
        const size_t plainEnd = escape ? size_t(escape - text) : length;
        luaL_addlstring(&buffer, text + i, plainEnd - i);
        if (!escape) return;
        i = plainEnd + 1;
        const char code = i < length ? text[i] : '\0';
        ++i;
        if (code < '0' || code > '9') {
            luaL_addchar(&buffer, code);
        } else if (code == '0') {
            luaL_addlstring(&buffer, subject.data() + start, end - start);
        } else {
            // Script captures count from 1 and the matcher's from 0, so %1 asks for index 0. The
            // text [%1] adds the bracket, this value and the closing bracket in three steps.
            PushCapture(state, matcher, code - '1', subject, start, end);
            luaL_addvalue(&buffer);
        }
    }
}

// Turns one match into text and appends it. A function gets the captures, or the whole match, as
// arguments; a table is looked up by the first of them, metamethods included. Each of these paths
// must leave exactly one value on top for luaL_addvalue, as the buffer may keep pieces of its own
// below.
void AddReplacement(lua_State* state, luaL_Buffer& buffer, PatternMatcher& matcher, int type,
                    std::string_view subject, size_t start, size_t end) {
    if (type == LUA_TSTRING || type == LUA_TNUMBER) {
        AddReplacementText(state, buffer, matcher, subject, start, end);
        return;
    }
    if (type == LUA_TFUNCTION) {
        lua_pushvalue(state, ReplacementArg);
        const int count = PushCaptures(state, matcher, true, subject, start, end);
        lua_call(state, count, 1);
    } else {
        PushCapture(state, matcher, 0, subject, start, end);
        lua_gettable(state, ReplacementArg);
    }
    // false or nil keeps the matched text.
    if (!lua_toboolean(state, -1)) {
        lua_pop(state, 1);
        lua_pushlstring(state, subject.data() + start, end - start);
    } else if (!lua_isstring(state, -1)) {
        luaL_error(state, "invalid replacement value (a %s)", luaL_typename(state, -1));
    }
    luaL_addvalue(&buffer);
}

int Gsub(lua_State* state) {
    size_t length = 0;
    const char* text = luaL_checklstring(state, 1, &length);
    const std::string_view subject(text, length);
    const std::string_view pattern = CheckPattern(state, 2);
    const int type = lua_type(state, ReplacementArg);
    // The default allows a match at each byte and one at the end: 4 for a subject of 3 bytes.
    const int maxReplacements = luaL_optint(state, 4, int(length + 1));
    luaL_argcheck(state,
                  type == LUA_TNUMBER || type == LUA_TSTRING || type == LUA_TFUNCTION ||
                      type == LUA_TTABLE,
                  ReplacementArg, "string/function/table expected");
    PatternMatcher matcher(subject, pattern, ScriptBounds::Of(state));
    const bool anchored = matcher.TakeAnchor();
    luaL_Buffer buffer;
    luaL_buffinit(state, &buffer);
    size_t at = 0;
    size_t copied = 0; // the subject before this offset is in the buffer
    int replaced = 0;
    while (replaced < maxReplacements) {
        const bool matched = matcher.MatchAt(at);
        if (matcher.Failed()) return RaiseFailure(state, matcher);
        const size_t end = matched ? matcher.End() : at;
        if (matched) {
            ++replaced;
            luaL_addlstring(&buffer, text + copied, at - copied);
            AddReplacement(state, buffer, matcher, type, subject, at, end);
            copied = end;
        }
        // Every pass must move on or stop, or an empty match would repeat forever. With abc, x*
        // and the replacement -, the empty matches at 0, 1, 2 and 3 give -a-b-c- and a count of 4;
        // a skipped byte is copied before the next replacement, since copied stays behind.
        if (end > at)
            at = end;
        else if (at < length)
            ++at; // the byte stays as it is
        else
            break;
        if (anchored) break;
    }
    Finish(state, matcher);
    // Adds what follows the last match, also when the maximum or an anchor ended the loop early;
    // with no match this is the whole subject.
    luaL_addlstring(&buffer, text + copied, length - copied);
    luaL_pushresult(&buffer);
    lua_pushinteger(state, replaced);
    return 2;
}

} // namespace

// Expects the table to fill on top of the stack and leaves it there.
void InstallPatternFunctions(lua_State* state) {
    lua_pushcfunction(state, Find);
    lua_setfield(state, -2, "find");
    lua_pushcfunction(state, Match);
    lua_setfield(state, -2, "match");
    lua_pushcfunction(state, Gsub);
    lua_setfield(state, -2, "gsub");
    lua_pushcfunction(state, Gmatch);
    // The copy puts one and the same function under both names; with two functions above it, the
    // table is at -3 for the first.
    lua_pushvalue(state, -1);
    lua_setfield(state, -3, "gmatch");
    lua_setfield(state, -2, "gfind");
}
