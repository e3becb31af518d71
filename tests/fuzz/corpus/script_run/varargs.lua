local function g(n, ...) if n == 0 then return end return g(n - 1, 1, ...) end g(300000)
