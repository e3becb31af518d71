for w in string.gfind(string.rep("a", 100), string.rep("a*", 100)) do end
