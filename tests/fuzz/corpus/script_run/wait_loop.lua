function main() while true do Wait(0) end end
