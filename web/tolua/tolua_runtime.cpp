// The binding runtime of the browser build: the functions that the generated script bindings call, with the
// declarations and calling conventions of the installed tolua++.h, so the same generated sources link here
// and against Debian's library on the desktop.
//
// How classes are kept: every bound type has one metatable, found in the registry under the type's name
// (and the name under the metatable). That metatable is also the class table the scripts see; its __index
// is itself and its own metatable is the base class's, so a lookup on an object or a class walks up the
// bases. Each C++ object has one userdata, kept in a weak table by address, so an object pushed twice is
// the same Lua value.

#include <tolua++.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* const kBoxes = "broom.tolua.boxes";

// Pushes the metatable of `type`, made on first use.
void pushTypeTable(lua_State* L, const char* type) {
    lua_getfield(L, LUA_REGISTRYINDEX, type);
    if (lua_istable(L, -1)) return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfield(L, -2, "__index");
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, type);
    lua_pushvalue(L, -1);
    lua_pushstring(L, type);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

// The registered type name of the table at `index`, or null when it is no bound type's table.
const char* typeOfTable(lua_State* L, int index) {
    lua_pushvalue(L, index);
    lua_rawget(L, LUA_REGISTRYINDEX);
    const char* name = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : nullptr;
    lua_pop(L, 1);
    return name;
}

// Whether the type table at `index` is `type` or derives from it.
bool tableIsA(lua_State* L, int index, const char* type) {
    lua_pushvalue(L, index);
    while (lua_istable(L, -1)) {
        const char* name = typeOfTable(L, -1);
        if (name && std::strcmp(name, type) == 0) {
            lua_pop(L, 1);
            return true;
        }
        if (!lua_getmetatable(L, -1)) break;
        lua_remove(L, -2);
    }
    lua_pop(L, 1);
    return false;
}

bool isNone(lua_State* L, int lo) {
    return lua_gettop(L) < std::abs(lo);
}

bool fail(tolua_Error* err, int lo, const char* type) {
    err->index = lo;
    err->array = 0;
    err->type = type;
    return false;
}

} // namespace

extern "C" {

const char* tolua_typename(lua_State* L, int lo) {
    if (lua_type(L, lo) == LUA_TNONE) return "[no object]";
    if (lua_isuserdata(L, lo) && lua_getmetatable(L, lo)) {
        const char* name = typeOfTable(L, -1);
        lua_pop(L, 1);
        if (name) return name;
    }
    if (lua_istable(L, lo)) {
        if (const char* name = typeOfTable(L, lo)) return name;
    }
    return lua_typename(L, lua_type(L, lo));
}

void tolua_error(lua_State* L, const char* msg, tolua_Error* err) {
    // "#f" marks a wrong argument of a function: the message goes on to name the argument and its types.
    if (msg[0] == '#' && msg[1] == 'f' && err) {
        luaL_error(L, "%s\n     argument #%d is '%s'; '%s' expected.\n", msg + 2, err->index,
                   tolua_typename(L, err->index), err->type);
    }
    luaL_error(L, "%s", msg[0] == '#' ? msg + 2 : msg);
}

int tolua_isnoobj(lua_State* L, int lo, tolua_Error* err) {
    return lua_gettop(L) < std::abs(lo) || fail(err, lo, "[no object]");
}

// As in the generated code's expectations: nil passes as a missing string, which reads as empty.
int tolua_isstring(lua_State* L, int lo, int def, tolua_Error* err) {
    if (def && isNone(L, lo)) return 1;
    return lua_isnil(L, lo) || lua_isstring(L, lo) || fail(err, lo, "string");
}

int tolua_isusertable(lua_State* L, int lo, const char* type, int def, tolua_Error* err) {
    if (def && isNone(L, lo)) return 1;
    if (lua_istable(L, lo)) {
        const char* name = typeOfTable(L, lo);
        if (name && std::strcmp(name, type) == 0) return 1;
    }
    return fail(err, lo, type);
}

// nil passes too: the bindings then meet a null object and report "invalid 'self'".
int tolua_isusertype(lua_State* L, int lo, const char* type, int def, tolua_Error* err) {
    if (def && isNone(L, lo)) return 1;
    if (lua_isnil(L, lo)) return 1;
    if (lua_type(L, lo) == LUA_TUSERDATA && lua_getmetatable(L, lo)) {
        const bool ok = tableIsA(L, -1, type);
        lua_pop(L, 1);
        if (ok) return 1;
    }
    return fail(err, lo, type);
}

void tolua_open(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, kBoxes);
    const bool opened = lua_istable(L, -1);
    lua_pop(L, 1);
    if (opened) return;
    lua_newtable(L);
    lua_newtable(L);
    lua_pushstring(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_setfield(L, LUA_REGISTRYINDEX, kBoxes);
}

void tolua_usertype(lua_State* L, const char* type) {
    pushTypeTable(L, type);
    lua_pop(L, 1);
}

// The module stack is the Lua stack: beginmodule pushes the module's table, endmodule pops it; the
// outermost module (no name) is the global table.
void tolua_module(lua_State* L, const char* name, int hasvar) {
    if (!name) return;
    lua_getfield(L, -1, name);
    const bool exists = lua_istable(L, -1);
    lua_pop(L, 1);
    if (exists) return;
    lua_newtable(L);
    lua_setfield(L, -2, name);
}

void tolua_beginmodule(lua_State* L, const char* name) {
    if (name)
        lua_getfield(L, -1, name);
    else
        lua_pushvalue(L, LUA_GLOBALSINDEX);
}

void tolua_endmodule(lua_State* L) {
    lua_pop(L, 1);
}

// A class may be declared by several binding sets: the later ones find its table and keep what it holds.
void tolua_cclass(lua_State* L, const char* lname, const char* name, const char* base, lua_CFunction col) {
    pushTypeTable(L, name);
    if (base && *base) {
        pushTypeTable(L, base);
        lua_setmetatable(L, -2);
    }
    if (col) {
        lua_pushcfunction(L, col);
        lua_setfield(L, -2, "__gc");
    }
    lua_setfield(L, -2, lname);
}

void tolua_function(lua_State* L, const char* name, lua_CFunction func) {
    lua_pushcfunction(L, func);
    lua_setfield(L, -2, name);
}

void tolua_pushboolean(lua_State* L, int value) {
    lua_pushboolean(L, value);
}

void tolua_pushnumber(lua_State* L, lua_Number value) {
    lua_pushnumber(L, value);
}

void tolua_pushusertype(lua_State* L, void* value, const char* type) {
    if (!value) {
        lua_pushnil(L);
        return;
    }
    lua_getfield(L, LUA_REGISTRYINDEX, kBoxes);
    lua_pushlightuserdata(L, value);
    lua_rawget(L, -2);
    if (lua_isuserdata(L, -1)) {
        // The same object seen through a more derived type keeps the more derived one.
        bool keep = false;
        if (lua_getmetatable(L, -1)) {
            keep = tableIsA(L, -1, type);
            lua_pop(L, 1);
        }
        if (!keep) {
            pushTypeTable(L, type);
            lua_setmetatable(L, -2);
        }
        lua_remove(L, -2);
        return;
    }
    lua_pop(L, 1);
    void** box = static_cast<void**>(lua_newuserdata(L, sizeof(void*)));
    *box = value;
    pushTypeTable(L, type);
    lua_setmetatable(L, -2);
    lua_pushlightuserdata(L, value);
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);
    lua_remove(L, -2);
}

const char* tolua_tostring(lua_State* L, int narg, const char* def) {
    return isNone(L, narg) ? def : lua_tostring(L, narg);
}

void* tolua_tousertype(lua_State* L, int narg, void* def) {
    if (isNone(L, narg)) return def;
    if (lua_type(L, narg) != LUA_TUSERDATA) return nullptr;
    return *static_cast<void**>(lua_touserdata(L, narg));
}

void tolua_dobuffer(lua_State* L, char* B, unsigned int size, const char* name) {
    if (luaL_loadbuffer(L, B, size, name) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
        std::fprintf(stderr, "tolua ~~ %s: %s\n", name, lua_tostring(L, -1));
        lua_pop(L, 1);
    }
}

} // extern "C"
