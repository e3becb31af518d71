collectgarbage("setpause", 0) collectgarbage("setstepmul", 1e9) local t = {} for i = 1, 1e6 do t[i] = {} end
