hoard = {} pcall(function() local i = 0 while true do i = i + 1 hoard[i] = {i} end end) function main() Wait(40) end
