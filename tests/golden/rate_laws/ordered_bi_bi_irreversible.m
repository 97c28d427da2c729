function [v N D] = RateLaw(K, C)
% Steady-state velocity of the step 4 -> 1 (its net flux), per unit of total enzyme: v = N/D.
% K(i) is the rate constant of line i of the mechanism file; a name on several lines takes the
%   value of its first line.
%   K(1) = k1    line 1: 1 2 k1*A
%   K(2) = k2    line 2: 2 1 k2
%   K(3) = k3    line 3: 2 3 k3*B
%   K(4) = k4    line 4: 3 2 k4
%   K(5) = k5    line 5: 3 4 k5
%   K(6) = k6    line 6: 4 3 k6*P
%   K(7) = k7    line 7: 4 1 k7
% C(j) is the concentration of a species, in order of first appearance.
%   C(1) = A
%   C(2) = B
%   C(3) = P
% N and D are sums over concentration monomials, by degree and then by name (digits as numbers);
%   each coefficient is a polynomial in the rate constants, factored where it has at most 48 terms
%   and written expanded above.
% No Haldane relation: the numerator has terms of one sign only, so the reaction runs one way (a
%   step listed one way only) and has no equilibrium.
k1 = K(1);
k2 = K(2);
k3 = K(3);
k4 = K(4);
k5 = K(5);
k6 = K(6);
k7 = K(7);
A = C(1);
B = C(2);
P = C(3);
N_A_B = k1*k3*k5*k7;
D_1 = k2*k7*(k4 + k5);
D_A = k1*k7*(k4 + k5);
D_B = k3*k5*k7;
D_P = k2*k4*k6;
D_A_B = k1*k3*(k5 + k7);
D_A_P = k1*k4*k6;
D_A_B_P = k1*k3*k6;
N = N_A_B*A*B;
D = D_1 + D_A*A + D_B*B + D_P*P + D_A_B*A*B + D_A_P*A*P + D_A_B_P*A*B*P;
v = N/D;
end
