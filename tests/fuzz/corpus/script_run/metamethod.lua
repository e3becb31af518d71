function main() for i = 1, 60 do coroutine.wrap(function() local t = setmetatable({}, {__index = function() while true do end end}) return t.x end)() Wait(0) end end
