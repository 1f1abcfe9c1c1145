namespace kalip {}
